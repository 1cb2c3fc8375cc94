// The Win32 window layer on real windows, in this test's own process (run
// under Wine with a display): the contract the headless layer gives the
// dialogs holds here too. Each test runs the main template modally; the
// dialog runs the test's checks from a message posted by OnInitDialog and
// then ends itself.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/afxwin.h"
#include "res/resource.h"

namespace {

// Must exist before a dialog is constructed, because the constructor of CChromeDlg loads its icon
// through it.
CWinApp g_app("Zentor");

// The main template with the chrome that start-up gives a dialog: the icon and
// the About item of the system menu.
class CChromeDlg : public CDialogEx {
 public:
  CChromeDlg() : CDialogEx(IDD_ZENTOR_DIALOG), m_hIcon(g_app.LoadIcon(IDR_MAINFRAME)) {}

  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    // FALSE asks for the window's own copy of the system menu, which may be changed. The separator
    // goes in only when the About text was loaded, so the menu gains both items or neither.
    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
      char szAbout[256] = {};
      if (AfxLoadString(IDS_ABOUTBOX, szAbout, sizeof(szAbout)) > 0) {
        pSysMenu->AppendMenu(MF_SEPARATOR);
        pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, szAbout);
      }
    }
    // TRUE sets the big icon and FALSE the small one.
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
  }

 private:
  HICON m_hIcon;
};

// Numbers from WM_APP upwards are left to applications, so this one does not collide with system
// or control messages.
constexpr UINT WM_RUN_CHECKS = WM_APP + 7;

class CCheckDlg : public CChromeDlg {
 public:
  explicit CCheckDlg(std::function<void(CCheckDlg&)> fnChecks) : m_fnChecks(std::move(fnChecks)) {}

  BOOL OnInitDialog() override {
    CChromeDlg::OnInitDialog();
    // Posted, not sent: the checks then run from the modal loop, after OnInitDialog has returned,
    // and not in the middle of the dialog's start-up.
    PostMessage(WM_RUN_CHECKS);
    return TRUE;
  }

  // Returns at most 255 characters; a longer text is cut.
  std::string Text(int nID) const {
    char szText[256] = {};
    GetDlgItemText(nID, szText, sizeof(szText));
    return szText;
  }

  std::vector<std::string> m_events;
  std::vector<UINT_PTR> m_timers;

 protected:
  // A failed ASSERT inside the checks returns only from their lambda, so EndDialog is still
  // reached and DoModal comes back.
  LRESULT OnRunChecks(WPARAM, LPARAM) {
    m_fnChecks(*this);
    EndDialog(IDOK);
    return 0;
  }
  void OnDirectoryChange() { m_events.push_back("change 1000"); }
  void OnRun() { m_events.push_back("click 1007"); }
  void OnSubFolders() { m_events.push_back("click 1019"); }
  // Stops the timer at its first tick, which is why the timer test can expect exactly one entry.
  void OnTimer(UINT_PTR nIDEvent) {
    m_timers.push_back(nIDEvent);
    KillTimer(nIDEvent);
  }

  std::function<void(CCheckDlg&)> m_fnChecks;

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCheckDlg, CChromeDlg)
ON_MESSAGE(WM_RUN_CHECKS, &CCheckDlg::OnRunChecks)
ON_EN_CHANGE(IDC_DIRECTORY, &CCheckDlg::OnDirectoryChange)
ON_BN_CLICKED(IDC_RUN, &CCheckDlg::OnRun)
ON_BN_CLICKED(IDC_SUB_FOLDERS, &CCheckDlg::OnSubFolders)
ON_WM_TIMER()
END_MESSAGE_MAP()

void RunDialog(std::function<void(CCheckDlg&)> fnChecks) {
  // Shows that the checks really ran; otherwise a dialog that closed early could pass without
  // testing anything.
  bool bRan = false;
  CCheckDlg dlg([&](CCheckDlg& d) {
    bRan = true;
    fnChecks(d);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(bRan);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(Win32LayerTest, TemplateDataSystemMenuIconAndStates) {
  RunDialog([](CCheckDlg& dlg) {
    // The cast succeeds only if GetDlgItem returns an object of the control's real class, not a
    // plain CWnd.
    auto* pCombo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_QUICK_FILTER));
    ASSERT_NE(pCombo, nullptr);
    std::string strItems;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
      char szItem[16] = {};
      pCombo->GetLBText(i, szItem);
      strItems += std::string(i > 0 ? " " : "") + szItem;
    }
    EXPECT_EQ(strItems, "0 1 0.995 0.99 0.95");
    HMENU hMenu = GetSystemMenu(dlg.m_hWnd, FALSE);
    const int nCount = GetMenuItemCount(hMenu);
    // Guards the positions nCount - 1 and nCount - 2 used below.
    ASSERT_GE(nCount, 2);
    char szAbout[64] = {};
    GetMenuStringA(hMenu, static_cast<UINT>(nCount - 1), szAbout, sizeof(szAbout), MF_BYPOSITION);
    EXPECT_STREQ(szAbout, "&About Zentor...");
    EXPECT_EQ(GetMenuItemID(hMenu, nCount - 1), static_cast<UINT>(IDM_ABOUTBOX));
    EXPECT_EQ(GetMenuItemID(hMenu, nCount - 2), 0u) << "a separator";
    EXPECT_NE(dlg.SendMessage(WM_GETICON, ICON_BIG), 0);
    // Stop has WS_DISABLED in the template and Run does not.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_STOP)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_RUN)->IsWindowEnabled());
  });
}

TEST(Win32LayerTest, ChangeAndClickNotificationsReachTheMessageMap) {
  RunDialog([](CCheckDlg& dlg) {
    dlg.SetDlgItemText(IDC_DIRECTORY, "C:\\data");
    // A static control sends no change notification, so this call must leave no entry in m_events.
    dlg.SetDlgItemText(IDC_STATUS, "no notification");
    dlg.GetDlgItem(IDC_RUN)->SendMessage(BM_CLICK);
    dlg.GetDlgItem(IDC_SUB_FOLDERS)->SendMessage(BM_CLICK);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_SUB_FOLDERS), static_cast<UINT>(BST_CHECKED));
    // Setting the state by code, unlike BM_CLICK, sends no click, so "click 1019" appears only
    // once below.
    dlg.CheckDlgButton(IDC_SUB_FOLDERS, BST_UNCHECKED);
    EXPECT_EQ(dlg.m_events, (std::vector<std::string>{"change 1000", "click 1007", "click 1019"}));
    const std::string strLong(2000, 'x');
    dlg.SetDlgItemText(IDC_SOURCE_FILE, strLong.c_str());
    std::vector<char> buffer(1023);
    // A buffer of 1023 bytes holds 1022 characters and the terminating zero, so the 2000
    // characters are cut.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_SOURCE_FILE, buffer.data(), 1023), 1022u);
  });
}

TEST(Win32LayerTest, TimerFiresWhileMessagesFlow) {
  RunDialog([](CCheckDlg& dlg) {
    dlg.SetTimer(1000, 50);
    EXPECT_TRUE(dlg.WaitWithMessages([&] { return !dlg.m_timers.empty(); }, 10000));
    EXPECT_EQ(dlg.m_timers, (std::vector<UINT_PTR>{1000}));
  });
}

TEST(Win32LayerTest, WorkerCallsRunOnTheWindowThreadWhileItWaits) {
  RunDialog([](CCheckDlg& dlg) {
    std::atomic<bool> bDone{false};
    DWORD dwCallThread = 0;
    // The worker reaches the test's locals through these pointers, so they must outlive it.
    // Setting pDone is its last use of them.
    struct Job {
      CCheckDlg* pDlg;
      std::atomic<bool>* pDone;
      DWORD* pCallThread;
    } job{&dlg, &bDone, &dwCallThread};
    CWinThread* pThread = AfxBeginThread(
        [](LPVOID pParam) -> UINT {
          auto* pJob = static_cast<Job*>(pParam);
          CWnd* pStatus = pJob->pDlg->GetDlgItem(IDC_STATUS);
          pStatus->SetWindowText("Comparing 1 of 1 (a.bin) ");
          pJob->pDlg->GetDlgItem(IDC_RUN)->EnableWindow(FALSE);
          pJob->pDlg->CallOnWindowThread([&] { *pJob->pCallThread = GetCurrentThreadId(); });
          *pJob->pDone = true;
          return 0;
        },
        &job);
    ASSERT_NE(pThread, nullptr);
    // The worker's calls on the controls need the window's thread to handle messages. A plain
    // blocking wait here would leave both threads waiting for each other.
    EXPECT_TRUE(dlg.WaitWithMessages([&] { return bDone.load(); }, 10000));
    EXPECT_EQ(dlg.Text(IDC_STATUS), "Comparing 1 of 1 (a.bin) ");
    EXPECT_FALSE(dlg.GetDlgItem(IDC_RUN)->IsWindowEnabled());
    // The checks themselves run on the window's thread, so its id is the one the worker's call
    // must have recorded.
    EXPECT_EQ(dwCallThread, GetCurrentThreadId());
  });
}

TEST(Win32LayerTest, SortedListMatchesTheHeadlessOrder) {
  RunDialog([](CCheckDlg& dlg) {
    auto* pList = static_cast<CListBox*>(dlg.GetDlgItem(IDC_FILE_LIST));
    for (const char* pszName : {"beta.bin", "Alpha.bin", "gamma", "ALPHA2", "alpha.bin", "_x"}) {
      pList->AddString(pszName);
    }
    std::string strOrder;
    for (int i = 0; i < pList->GetCount(); ++i) {
      // GetTextLen does not count the terminating zero, hence the extra byte.
      std::vector<char> text(static_cast<size_t>(pList->GetTextLen(i)) + 1);
      pList->GetText(i, text.data());
      strOrder += std::string(i > 0 ? " " : "") + text.data();
    }
    // Case decides only between otherwise equal names: alpha.bin comes before Alpha.bin, yet
    // ALPHA2 stays ahead of beta.bin. The underscore sorts before the letters.
    EXPECT_EQ(strOrder, "_x alpha.bin Alpha.bin ALPHA2 beta.bin gamma");
    pList->SetSel(0);
    pList->SetSel(2);
    int indexes[4] = {};
    // Two separate rows can be selected at once because the template gives the list
    // LBS_EXTENDEDSEL.
    ASSERT_EQ(pList->GetSelItems(4, indexes), 2);
    EXPECT_EQ(indexes[1], 2);
  });
}

}  // namespace
