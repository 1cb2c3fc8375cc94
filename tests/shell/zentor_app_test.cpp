// Start-up on the headless layer: the application object runs the main
// dialog (template 102) modally and ends whatever way the dialog closes; the
// About item of the system menu opens the About box (template 100).
#include "shell/zentor_app.h"

#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/headless_window/headless.h"

namespace {

// Both tests start the application object on the headless window layer, where a modal handler
// plays the user: it receives each dialog that is shown, inspects it and ends it. The recorded
// template numbers then tell which dialogs ran and in what order. The handler and the records are
// shared by the whole program, so they are reset around each test, and the handler must be set
// before start-up runs.
class ZentorAppTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
  void TearDown() override { headless::Reset(); }
};

TEST_F(ZentorAppTest, InitInstanceRunsTheMainDialogAndReturnsFalse) {
  CZentorApp app;
  EXPECT_EQ(app.m_dwRestartManagerSupportFlags, 1u);
  CWnd* pMainDuringRun = nullptr;
  headless::SetModalHandler([&](CDialogEx& dlg) {
    // Noted here and judged after the run, because the pointer must be set while the dialog is
    // open and null again once it has closed.
    pMainDuringRun = AfxGetApp()->m_pMainWnd;
    char szCaption[64] = {};
    dlg.GetWindowText(szCaption, sizeof(szCaption));
    EXPECT_STREQ(szCaption, "Morvane - Zentor V1.3");
    EXPECT_NE(headless::WindowIcon(dlg, ICON_BIG), nullptr);
    EXPECT_EQ(headless::WindowIcon(dlg, ICON_SMALL), headless::WindowIcon(dlg, ICON_BIG));
    dlg.EndDialog(IDOK);
  });
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(AfxWinMain(), 0) << "InitInstance returned FALSE: no message loop";
  EXPECT_EQ(headless::ModalDialogsShown(), (std::vector<UINT>{IDD_ZENTOR_DIALOG}));
  EXPECT_NE(pMainDuringRun, nullptr);
  EXPECT_EQ(app.m_pMainWnd, nullptr) << "the dialog is gone";
}

TEST_F(ZentorAppTest, AboutItemFollowsASeparatorAndOpensTheAboutBox) {
  CZentorApp app;
  headless::SetModalHandler([](CDialogEx& dlg) {
    // Opening the About box enters this handler again from within the first SendMessage below, so
    // the two dialogs have to be told apart.
    if (dlg.GetTemplateId() == IDD_ABOUTBOX) {
      EXPECT_TRUE(headless::Click(dlg, IDOK));
      return;
    }
    std::vector<headless::MenuItemRecord> items = headless::SystemMenuItems(dlg);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].nFlags, MF_SEPARATOR);
    EXPECT_EQ(items[1].nFlags, MF_STRING);
    EXPECT_EQ(items[1].nID, static_cast<UINT_PTR>(IDM_ABOUTBOX));
    EXPECT_EQ(items[1].strText, "&About Zentor...");
    dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
    dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  });
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(headless::ModalDialogsShown(), (std::vector<UINT>{IDD_ZENTOR_DIALOG, IDD_ABOUTBOX}));
}

}  // namespace
