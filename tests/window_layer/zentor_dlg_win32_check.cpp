// The main dialog's own start-up on the Win32 layer, with real windows in the
// test's own process (run under Wine with a display): OnInitDialog of the
// product's CZentorDlg fills the quick filter's list from the template, puts
// the About item after a separator at the end of the system menu and gives
// the window the program's icon. The dialog runs modally; the checks run from
// a message that the test's subclass posts once the dialog is up.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "res/resource.h"
#include "shell/zentor_app.h"
#include "ui/zentor_dlg.h"

namespace {

constexpr UINT WM_RUN_CHECKS = WM_APP + 7;

// The product's dialog, unchanged but for one message of the test's own.
class CCheckedZentorDlg : public CZentorDlg {
 public:
  explicit CCheckedZentorDlg(std::function<void(CCheckedZentorDlg&)> fnChecks)
      : m_fnChecks(std::move(fnChecks)) {}

  BOOL OnInitDialog() override {
    const BOOL bResult = CZentorDlg::OnInitDialog();
    PostMessage(WM_RUN_CHECKS);
    return bResult;
  }

  bool m_bChecked = false;

 protected:
  LRESULT OnRunChecks(WPARAM, LPARAM) {
    m_bChecked = true;
    m_fnChecks(*this);
    EndDialog(IDOK);
    return 0;
  }

  std::function<void(CCheckedZentorDlg&)> m_fnChecks;

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCheckedZentorDlg, CZentorDlg)
ON_MESSAGE(WM_RUN_CHECKS, &CCheckedZentorDlg::OnRunChecks)
END_MESSAGE_MAP()

TEST(ZentorDlgWin32Test, StartUpFillsTheQuickFilterAndGivesTheSystemMenuAndIcon) {
  CZentorApp app;  // the dialog takes its icon from the application object
  CCheckedZentorDlg dlg([](CCheckedZentorDlg& d) {
    auto* pCombo = dynamic_cast<CComboBox*>(d.GetDlgItem(IDC_QUICK_FILTER));
    ASSERT_NE(pCombo, nullptr);
    std::string strItems;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
      char szItem[16] = {};
      pCombo->GetLBText(i, szItem);
      strItems += std::string(i > 0 ? " " : "") + szItem;
    }
    EXPECT_EQ(strItems, "0 1 0.995 0.99 0.95");
    HMENU hMenu = GetSystemMenu(d.m_hWnd, FALSE);
    const int nCount = GetMenuItemCount(hMenu);
    ASSERT_GE(nCount, 2);
    char szAbout[64] = {};
    GetMenuStringA(hMenu, static_cast<UINT>(nCount - 1), szAbout, sizeof(szAbout), MF_BYPOSITION);
    EXPECT_STREQ(szAbout, "&About Zentor...");
    EXPECT_EQ(GetMenuItemID(hMenu, nCount - 1), static_cast<UINT>(IDM_ABOUTBOX));
    EXPECT_EQ(GetMenuItemID(hMenu, nCount - 2), 0u) << "a separator";
    const LRESULT hBig = d.SendMessage(WM_GETICON, ICON_BIG);
    EXPECT_NE(hBig, 0);
    EXPECT_EQ(d.SendMessage(WM_GETICON, ICON_SMALL), hBig);
    EXPECT_FALSE(d.GetDlgItem(IDC_STOP)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(IDC_RUN)->IsWindowEnabled());
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.m_bChecked);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

}  // namespace
