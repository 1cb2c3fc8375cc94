// The window layer's contract, as a dialog written against the layer relies on
// it: dialogs built from the program's templates, the message map, change and
// click notifications, texts within their limit, timers, list boxes, the
// system menu, closing, resources, and calls from other threads that run on
// the window thread. The same tests run on the headless layer and, under Wine
// with a display, on the Win32 layer (window_stage.h says how each is driven).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "res/resource.h"
#include "tests/window_layer/recording_dialog.h"
#include "tests/window_layer/window_stage.h"

namespace {

using window_test::CDerivedDlg;
using window_test::CRecordingDlg;
using window_test::LetTimePassUntil;
using window_test::RunModal;
using window_test::WM_PING;

using Events = std::vector<std::string>;

// Runs each dialog test through WhileOpen, which opens m_dlg modally, lets the checks run on its
// window thread and then verifies the result and that the window is gone. BeginLayerTest and
// EndLayerTest hide which layer is below, and LetTimePassUntil hides whether time is a test clock
// or the real one. Checks therefore wait for a condition where messages must flow first. Events
// and the saved status text stay in m_dlg, so they can be compared after the window has been
// destroyed.
class WindowContractTest : public ::testing::Test {
 protected:
  void SetUp() override { window_test::BeginLayerTest(); }
  void TearDown() override { window_test::EndLayerTest(); }

  // Runs the checks while the dialog is open; the modal run then ends with
  // nResult and the window is gone.
  void WhileOpen(const std::function<void()>& fnChecks, INT_PTR nResult = IDOK) {
    // Shows that the checks ran at all; without it, a run that ended early with the expected
    // result would pass.
    bool bRan = false;
    EXPECT_EQ(RunModal(m_dlg,
                       [&] {
                         bRan = true;
                         fnChecks();
                       }),
              nResult);
    EXPECT_TRUE(bRan);
    EXPECT_FALSE(m_dlg.IsWindow());
    EXPECT_EQ(m_dlg.m_hWnd, nullptr);
  }

  // The control exists while the dialog is open, so call this from inside WhileOpen.
  CListBox& List() { return *static_cast<CListBox*>(m_dlg.GetDlgItem(IDC_FILE_LIST)); }

  CRecordingDlg m_dlg;
};

TEST_F(WindowContractTest, DialogIsBuiltFromItsTemplate) {
  WhileOpen([&] {
    char szCaption[64] = {};
    m_dlg.GetWindowText(szCaption, sizeof(szCaption));
    EXPECT_STREQ(szCaption, "Morvane - Zentor V1.3");
    for (int nID : {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1014,
                    1015, 1016, 1017, 1019}) {
      EXPECT_NE(m_dlg.GetDlgItem(nID), nullptr) << nID;
    }
    // The template has no control with this ID, and the lookup answers null instead of making a
    // wrapper.
    EXPECT_EQ(m_dlg.GetDlgItem(1012), nullptr);
    EXPECT_TRUE(m_dlg.GetDlgItem(IDC_RUN)->IsWindowEnabled());
    EXPECT_FALSE(m_dlg.GetDlgItem(IDC_STOP)->IsWindowEnabled());
    EXPECT_FALSE(m_dlg.GetDlgItem(IDC_SKIP)->IsWindowEnabled());
    EXPECT_EQ(m_dlg.Text(IDC_RUN), "Run");
    EXPECT_EQ(m_dlg.Text(IDC_SUB_FOLDERS), "Sub Folders");
    EXPECT_NE(m_dlg.GetDlgItem(IDC_DONATION_ADDRESS)->GetStyle() & ES_READONLY, 0u);
  });
}

TEST_F(WindowContractTest, ControlsComeAsWrappersOfTheirKind) {
  WhileOpen([&] {
    EXPECT_NE(dynamic_cast<CEdit*>(m_dlg.GetDlgItem(IDC_DIRECTORY)), nullptr);
    EXPECT_NE(dynamic_cast<CButton*>(m_dlg.GetDlgItem(IDC_RUN)), nullptr);
    EXPECT_NE(dynamic_cast<CListBox*>(m_dlg.GetDlgItem(IDC_FILE_LIST)), nullptr);
    EXPECT_NE(dynamic_cast<CComboBox*>(m_dlg.GetDlgItem(IDC_QUICK_FILTER)), nullptr);
    EXPECT_NE(dynamic_cast<CStatic*>(m_dlg.GetDlgItem(IDC_STATUS)), nullptr);
    // Compares pointers: two lookups of the same control must give the same object, so callers may
    // keep the pointer while the dialog is open.
    EXPECT_EQ(m_dlg.GetDlgItem(IDC_RUN), m_dlg.GetDlgItem(IDC_RUN)) << "one wrapper per control";
  });
}

TEST_F(WindowContractTest, QuickFilterListHoldsTheTemplateDataAfterInit) {
  WhileOpen([&] {
    auto* pCombo = static_cast<CComboBox*>(m_dlg.GetDlgItem(IDC_QUICK_FILTER));
    std::vector<std::string> items;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
      // GetLBText takes no buffer size, so the buffer must be large enough beforehand: the longest
      // entry, "0.995", needs 6 bytes with its terminator.
      char szItem[16] = {};
      ASSERT_EQ(pCombo->GetLBText(i, szItem), pCombo->GetLBTextLen(i));
      items.push_back(szItem);
    }
    // The entries keep the order of the template's data and are not sorted, as "1" before "0.995"
    // shows.
    EXPECT_EQ(items, (std::vector<std::string>{"0", "1", "0.995", "0.99", "0.95"}));
    EXPECT_EQ(m_dlg.Text(IDC_QUICK_FILTER), "") << "the edit field starts empty";
  });
}

TEST_F(WindowContractTest, SettingAnEditTextRaisesItsChangeNotification) {
  WhileOpen([&] {
    m_dlg.SetDlgItemText(IDC_DIRECTORY, "C:\\data");
    m_dlg.GetDlgItem(IDC_FILTER)->SetWindowText("*.*");
    // The edit control does not compare the texts, so setting an equal one notifies again. This
    // accounts for the second "change 1000" below.
    m_dlg.SetDlgItemText(IDC_DIRECTORY, "C:\\data");  // the same text again
    m_dlg.SetDlgItemText(IDC_STATUS, "static texts notify nobody");
    m_dlg.SetDlgItemText(IDC_QUICK_FILTER, "0.5");
    EXPECT_EQ(m_dlg.m_events, (Events{"change 1000", "change 1006", "change 1000"}));
    EXPECT_EQ(m_dlg.Text(IDC_DIRECTORY), "C:\\data");
    EXPECT_EQ(m_dlg.Text(IDC_QUICK_FILTER), "0.5");
  });
}

TEST_F(WindowContractTest, ClicksReachTheMessageMapAndToggleTheCheckBox) {
  WhileOpen([&] {
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_SUB_FOLDERS), static_cast<UINT>(BST_UNCHECKED));
    // BM_CLICK acts as a press and release of the button, so it notifies the dialog and toggles a
    // check box.
    m_dlg.GetDlgItem(IDC_RUN)->SendMessage(BM_CLICK);
    m_dlg.GetDlgItem(IDC_SUB_FOLDERS)->SendMessage(BM_CLICK);
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_SUB_FOLDERS), static_cast<UINT>(BST_CHECKED));
    // Sets the state directly, without a click, so the event list below keeps its two entries.
    m_dlg.CheckDlgButton(IDC_SUB_FOLDERS, BST_UNCHECKED);
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_SUB_FOLDERS), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(m_dlg.m_events, (Events{"click 1007", "click 1019"})) << "checking notifies nobody";
  });
}

TEST_F(WindowContractTest, EnablingReportsTheFormerState) {
  WhileOpen([&] {
    CWnd* pFilter = m_dlg.GetDlgItem(IDC_FILTER);
    // The return value tells whether the window was disabled before: FALSE for the first call,
    // TRUE for the second.
    EXPECT_EQ(pFilter->EnableWindow(FALSE), FALSE) << "was enabled";
    EXPECT_EQ(pFilter->EnableWindow(FALSE), TRUE) << "was disabled";
    EXPECT_FALSE(pFilter->IsWindowEnabled());
    m_dlg.GetDlgItem(IDC_STOP)->EnableWindow(TRUE);
    EXPECT_TRUE(m_dlg.GetDlgItem(IDC_STOP)->IsWindowEnabled());
  });
}

TEST_F(WindowContractTest, TextsAreReadWithinTheGivenLimit) {
  WhileOpen([&] {
    const std::string strLong(2000, 'x');
    m_dlg.SetDlgItemText(IDC_SOURCE_FILE, strLong.c_str());
    EXPECT_EQ(m_dlg.GetDlgItem(IDC_SOURCE_FILE)->GetWindowTextLength(), 2000);
    // Filled with '?' so that the comparison below depends on the terminator which the read
    // writes.
    std::vector<char> buffer(1023, '?');
    // The limit counts the terminator: 1023 bytes hold 1022 characters, and the returned length
    // leaves the terminator out.
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_SOURCE_FILE, buffer.data(), 1023), 1022u);
    EXPECT_EQ(std::string(buffer.data()), strLong.substr(0, 1022));
    // One byte has room for the terminator alone, so the read returns 0 and still replaces the
    // '?'.
    char szTiny[1] = {'?'};
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_SOURCE_FILE, szTiny, 1), 0u);
    EXPECT_EQ(szTiny[0], '\0');
  });
}

TEST_F(WindowContractTest, TimerFiresWhileMessagesFlow) {
  WhileOpen([&] {
    // On the headless layer the clock moves in steps of 10 ms, so the fifth step reaches the due
    // time. On the Win32 layer the wait takes real time.
    m_dlg.SetTimer(1000, 50);
    EXPECT_TRUE(LetTimePassUntil(m_dlg, [&] { return !m_dlg.m_timers.empty(); }));
    // One entry is certain although the timer repeats, because OnTimer kills it on the first
    // firing.
    EXPECT_EQ(m_dlg.m_timers, (std::vector<UINT_PTR>{1000}));
  });
}

// A timer fires again and again until it is killed, and not after: a slower
// timer set after the kill fires once while the killed one stays quiet.
TEST_F(WindowContractTest, TimerKeepsFiringUntilKilled) {
  WhileOpen([&] {
    auto fnCount = [&](UINT_PTR nID) {
      return std::count(m_dlg.m_timers.begin(), m_dlg.m_timers.end(), nID);
    };
    m_dlg.m_bKillTimerWhenFired = false;
    m_dlg.SetTimer(7, 20);
    // Waits for at least 3 firings, not exactly 3, since several can arrive before the condition
    // is looked at again.
    ASSERT_TRUE(LetTimePassUntil(m_dlg, [&] { return fnCount(7) >= 3; }));
    EXPECT_TRUE(m_dlg.KillTimer(7));
    // Counted after the kill, so that a firing just before it is included and the later comparison
    // is exact.
    const auto nFired = fnCount(7);
    // Timer 8 now kills itself when it fires, so its count stops at 1.
    m_dlg.m_bKillTimerWhenFired = true;
    // 200 ms is ten periods of timer 7, time enough for it to show up again if the kill had not
    // worked.
    m_dlg.SetTimer(8, 200);
    ASSERT_TRUE(LetTimePassUntil(m_dlg, [&] { return fnCount(8) == 1; }));
    EXPECT_EQ(fnCount(7), nFired);
  });
}

TEST_F(WindowContractTest, SortedListBoxOrdersEntriesIgnoringCase) {
  WhileOpen([&] {
    CListBox& list = List();
    for (const char* pszName : {"beta.bin", "Alpha.bin", "gamma", "ALPHA2", "alpha.bin", "_x"}) {
      EXPECT_GE(list.AddString(pszName), 0);
    }
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) {
      // GetTextLen leaves out the terminator, so one more byte is needed for the copy.
      std::vector<char> text(static_cast<size_t>(list.GetTextLen(i)) + 1);
      EXPECT_EQ(list.GetText(i, text.data()), list.GetTextLen(i));
      names.push_back(text.data());
    }
    // Letters compare as their lower case; '_', '.' and digits sort before
    // them; a new entry goes before those equal to it.
    EXPECT_EQ(names, (std::vector<std::string>{"_x", "alpha.bin", "Alpha.bin", "ALPHA2", "beta.bin",
                                               "gamma"}));
    // AddString returns the place where the entry was sorted in: "_x" and the three alpha entries
    // take 0 to 3, so "Beta" gets 4.
    EXPECT_EQ(list.AddString("Beta"), 4) << "before beta.bin, of which it is a prefix";
    // An index past the end gives the error value and not a length of 0, which would be an empty
    // entry.
    EXPECT_EQ(list.GetTextLen(99), LB_ERR);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
  });
}

TEST_F(WindowContractTest, ExtendedSelectionReportsSelectedEntriesInListOrder) {
  WhileOpen([&] {
    CListBox& list = List();
    for (const char* pszName : {"d", "c", "b", "a"}) list.AddString(pszName);
    EXPECT_EQ(list.GetSelCount(), 0);
    // The entries are selected in the order 3, 0, 1 so that the report of 0, 1, 3 shows list order
    // and not the order of selection.
    list.SetSel(3, TRUE);
    list.SetSel(0, TRUE);
    list.SetSel(1, TRUE);
    int indexes[8] = {};
    ASSERT_EQ(list.GetSelCount(), 3);
    ASSERT_EQ(list.GetSelItems(8, indexes), 3);
    EXPECT_EQ(std::vector<int>(indexes, indexes + 3), (std::vector<int>{0, 1, 3}));
    // Three entries are selected but the caller offers room for two, so two are written and 2 is
    // returned.
    EXPECT_EQ(list.GetSelItems(2, indexes), 2) << "no more than asked for";
    // The index -1 stands for the whole list, so this one call clears all three selections.
    list.SetSel(-1, FALSE);
    EXPECT_EQ(list.GetSelCount(), 0);
    EXPECT_TRUE(m_dlg.m_events.empty()) << "selecting from code notifies nobody";
  });
}

TEST_F(WindowContractTest, MessageMapReachesCustomMessagesAndTheBaseClassMap) {
  // OnPing adds its two numbers, 40 + 2 = 42, so the result shows that both parameters and the
  // return value pass through the map.
  WhileOpen([&] { EXPECT_EQ(m_dlg.SendMessage(WM_PING, 40, 2), 42); });
  CDerivedDlg derived;
  // WhileOpen works on m_dlg, so the derived dialog is run with RunModal directly.
  EXPECT_EQ(RunModal(derived,
                     [&] {
                       derived.GetDlgItem(IDC_RUN)->SendMessage(BM_CLICK);
                       derived.SetDlgItemText(IDC_DIRECTORY, "x");
                     }),
            IDOK);
  // The click goes to the derived handler alone, while the change of text finds no entry there and
  // falls back to the base map.
  EXPECT_EQ(derived.m_events, (Events{"derived click 1007", "change 1000"}));
  EXPECT_FALSE(derived.IsWindow());
}

// A worker's calls on the window run on the window thread while that thread
// waits with messages flowing.
TEST_F(WindowContractTest, WorkerCallsRunOnTheWindowThreadWhileItWaits) {
  WhileOpen([&] {
    std::atomic<bool> bDone{false};
    std::thread::id callThread;
    // The thread works with pointers to locals of this lambda, so the wait below must see bDone
    // before the lambda returns. The thread sets bDone last, after it has used the other two.
    struct Job {
      CRecordingDlg* pDlg;
      std::atomic<bool>* pDone;
      std::thread::id* pCallThread;
    } job{&m_dlg, &bDone, &callThread};
    CWinThread* pThread = AfxBeginThread(
        [](LPVOID pParam) -> UINT {
          auto* pJob = static_cast<Job*>(pParam);
          CWnd* pStatus = pJob->pDlg->GetDlgItem(IDC_STATUS);
          pStatus->SetWindowText("Comparing 1 of 1 (a.bin) ");
          pJob->pDlg->GetDlgItem(IDC_RUN)->EnableWindow(FALSE);
          pJob->pDlg->CallOnWindowThread([&] { *pJob->pCallThread = std::this_thread::get_id(); });
          *pJob->pDone = true;
          return 0;
        },
        &job);
    ASSERT_NE(pThread, nullptr);
    // The wait must let messages flow: the worker's calls run on this thread, and if it merely
    // slept, the first SetWindowText would not return and bDone would stay false.
    EXPECT_TRUE(m_dlg.WaitWithMessages([&] { return bDone.load(); }, 10000));
    EXPECT_EQ(m_dlg.Text(IDC_STATUS), "Comparing 1 of 1 (a.bin) ");
    EXPECT_FALSE(m_dlg.GetDlgItem(IDC_RUN)->IsWindowEnabled());
    // The call stored the ID of the thread it ran on, which must be the one running these checks
    // and not the worker.
    EXPECT_EQ(callThread, std::this_thread::get_id());
  });
}

TEST_F(WindowContractTest, ClosingRunsCancelThenDestroyWithControlsStillThere) {
  // Declared outside the checks so that the wrapper can be tried again after the window has gone.
  CWnd* pStatus = nullptr;
  WhileOpen(
      [&] {
        m_dlg.SetDlgItemText(IDC_STATUS, "last words");
        pStatus = m_dlg.GetDlgItem(IDC_STATUS);
        m_dlg.SendMessage(WM_CLOSE);
        // The standard dialog procedure answers WM_CLOSE by posting a cancel command, so the
        // dialog may start to end only once messages flow. The limit of 10 seconds turns a missing
        // cancel into a failure.
        EXPECT_TRUE(m_dlg.WaitWithMessages([&] { return m_dlg.IsEnding(); }, 10000));
      },
      IDCANCEL);
  // The result is IDCANCEL and not IDOK because OnWhileOpen leaves a dialog alone that is already
  // ending.
  EXPECT_EQ(m_dlg.m_events, (Events{"cancel"}));
  // OnDestroy read the status control, so its text was still there while the window was being
  // destroyed.
  EXPECT_EQ(m_dlg.m_strStatusAtDestroy, "last words");
  // A wrapper handed out earlier is now inert.
  ASSERT_NE(pStatus, nullptr);
  char szText[16] = {'?'};
  EXPECT_EQ(pStatus->GetWindowText(szText, sizeof(szText)), 0);
  EXPECT_EQ(pStatus->m_hWnd, nullptr);
  // With the window gone there is no thread to run the call on, so it is turned down with FALSE
  // instead of waiting.
  EXPECT_FALSE(m_dlg.CallOnWindowThread([] {}));
}

TEST_F(WindowContractTest, DialogWhoseCancelRefusesStaysOpen) {
  WhileOpen([&] {
    m_dlg.m_bRefuseCancel = true;
    m_dlg.SendMessage(WM_CLOSE);
    // A refused cancel does not end the dialog, so the wait looks for the logged event and not for
    // IsEnding.
    EXPECT_TRUE(m_dlg.WaitWithMessages([&] { return !m_dlg.m_events.empty(); }, 10000));
    EXPECT_EQ(m_dlg.m_events, (Events{"cancel"}));
    EXPECT_TRUE(m_dlg.IsWindow());
    EXPECT_FALSE(m_dlg.IsEnding());
    // IDOK bypasses OnCancel and ends the dialog, which gives the default result that WhileOpen
    // expects.
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
    EXPECT_TRUE(m_dlg.IsEnding());
    EXPECT_TRUE(m_dlg.IsWindow()) << "destroyed once the modal run has ended";
  });
}

TEST_F(WindowContractTest, SystemMenuTakesItemsAndItsCloseCommandCloses) {
  WhileOpen(
      [&] {
        CMenu* pMenu = m_dlg.GetSystemMenu(FALSE);
        ASSERT_NE(pMenu, nullptr);
        // The system's menu may hold items of its own, so the test compares the growth by 2 and
        // not a fixed count.
        const int nItems = pMenu->GetMenuItemCount();
        pMenu->AppendMenu(MF_SEPARATOR);
        pMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, "&About Zentor...");
        EXPECT_EQ(pMenu->GetMenuItemCount(), nItems + 2);
        m_dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        // Closing from the system menu takes the same path as WM_CLOSE: one "cancel" event and
        // IDCANCEL as the result.
        EXPECT_TRUE(m_dlg.WaitWithMessages([&] { return m_dlg.IsEnding(); }, 10000));
      },
      IDCANCEL);
  EXPECT_EQ(m_dlg.m_events, (Events{"cancel"}));
}

TEST_F(WindowContractTest, ProgramResourcesAndTheClipboard) {
  char szAbout[64] = {};
  // The returned length leaves out the terminator: "&About Zentor..." has 16 characters, counting
  // the ampersand and the three dots.
  EXPECT_EQ(AfxLoadString(IDS_ABOUTBOX, szAbout, sizeof(szAbout)), 16);
  EXPECT_STREQ(szAbout, "&About Zentor...");
  // An unknown ID returns 0 and also empties the buffer, so the text of the earlier load does not
  // linger.
  EXPECT_EQ(AfxLoadString(4242, szAbout, sizeof(szAbout)), 0);
  EXPECT_STREQ(szAbout, "");
  CWinApp app;
  EXPECT_NE(app.LoadIcon(IDR_MAINFRAME), nullptr);
  EXPECT_EQ(app.LoadIcon(4242), nullptr);
  std::vector<unsigned char> manual;
  // Fatal on failure, like the size check after it, because the comparison below reads the first 6
  // bytes.
  ASSERT_TRUE(AfxLoadResourceData(IDR_MANUAL, manual));
  ASSERT_GE(manual.size(), 6u);
  EXPECT_EQ(std::string(manual.begin(), manual.begin() + 6), "{\\rtf1");
  EXPECT_FALSE(AfxLoadResourceData(4242, manual));
  // Runs inside WhileOpen because the call is given the open dialog as its window.
  WhileOpen(
      [&] { EXPECT_TRUE(AfxSetClipboardText(&m_dlg, "1BoatSLRHtKNngkdXEeobR76b53LETtpyT")); });
}

}  // namespace
