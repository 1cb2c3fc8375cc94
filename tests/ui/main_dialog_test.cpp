// The main dialog's construction and opening: the settings path and its
// folder, the system menu's About item, the icons, the idle state of a new
// window, and what happens without a usable settings folder.
#include <algorithm>

#include "tests/ui/dialog_fixture.h"
#include "ui/donation_address.h"

namespace {

using ui_test::DialogTest;
using ui_test::Lines;
using namespace std::chrono_literals;

class MainDialogTest : public DialogTest {
 protected:
  CWinApp m_app{"Zentor"};
};

TEST_F(MainDialogTest, OpensIdleWithTheAboutItemAndTheProgramIcon) {
  CZentorDlg& dlg = Open();
  EXPECT_EQ(dlg.Settings().Path(), SettingsPath());
  EXPECT_NE(m_app.LoadIcon(IDR_MAINFRAME), nullptr);
  EXPECT_EQ(headless::WindowIcon(dlg, ICON_BIG), m_app.LoadIcon(IDR_MAINFRAME));
  EXPECT_EQ(headless::WindowIcon(dlg, ICON_SMALL), m_app.LoadIcon(IDR_MAINFRAME));

  const std::vector<headless::MenuItemRecord> items = headless::SystemMenuItems(dlg);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].nFlags, MF_SEPARATOR);
  EXPECT_EQ(items[1].nFlags, MF_STRING);
  EXPECT_EQ(items[1].nID, static_cast<UINT_PTR>(IDM_ABOUTBOX));
  EXPECT_EQ(items[1].strText, "&About Zentor...");

  EXPECT_EQ(WindowState(), "idle");
  EXPECT_TRUE(Enabled(IDC_SUB_FOLDERS));
  EXPECT_EQ(Text(IDC_DONATION_ADDRESS), DONATION_ADDRESS);
  EXPECT_EQ(Text(IDC_STATUS), "");
  EXPECT_EQ(dlg.RunControl().Flags().Word(), 0);
  EXPECT_EQ(dlg.Settings().Job().window.Bytes(), 1000u) << "until a Run admits one";
  EXPECT_EQ(dlg.Settings().Job().dQuickFilter, 0.0);
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(MainDialogTest, AboutItemOpensTheAboutBoxAndOtherCommandsKeepTheirMeaning) {
  headless::SetModalHandler([](CDialogEx& about) {
    EXPECT_EQ(about.GetTemplateId(), static_cast<UINT>(IDD_ABOUTBOX));
    EXPECT_TRUE(headless::Click(about, IDOK));
  });
  CZentorDlg& dlg = Open();
  dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
  dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX | 0x000F);  // the low four bits are the system's
  EXPECT_EQ(headless::ModalDialogsShown(), (std::vector<UINT>{IDD_ABOUTBOX, IDD_ABOUTBOX}));
  EXPECT_TRUE(dlg.IsWindow());
  dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  headless::PumpPending();
  EXPECT_FALSE(dlg.IsWindow());
}

// The settings folder exists in name only (a link to nowhere): it cannot be
// created, so the user is told once; the defaults apply and nothing is stored.
TEST_F(MainDialogTest, SettingsFolderThatCannotBeCreatedIsReportedOnce) {
  if (!zentor_test::kPosixSystem) GTEST_SKIP() << "the settings folder is the system's";
  const std::filesystem::path config = m_scratch.Path() / "cfg";
  std::filesystem::create_directories(config);
  std::filesystem::create_symlink(m_scratch.Path() / "nowhere" / "x", config / "Morvane");
  m_environment.Set("XDG_CONFIG_HOME", config.string());

  CZentorDlg& dlg = Open();
  const std::string strFolder = (config / "Morvane").string();
  EXPECT_EQ(MessageTexts(), (Lines{"Unable to create folder: " + strFolder +
                                   "\n\nConfiguration data for this session will not be saved."}));
  EXPECT_EQ(dlg.Settings().Path(), strFolder + "/ZentorDlg.ini");
  EXPECT_EQ(Text(IDC_FILTER), "*.*");
  EXPECT_EQ(Text(IDC_WINDOW_SIZE), "1000");
  headless::AdvanceTime(1000ms);
  EXPECT_TRUE(headless::CloseDialog(dlg));
  EXPECT_EQ(headless::MessageBoxes().size(), 1u) << "failed writes are silent";
  EXPECT_FALSE(std::filesystem::exists(m_scratch.Path() / "nowhere"));
  EXPECT_TRUE(std::filesystem::is_symlink(config / "Morvane"));
}

// No application-data folder at all: no path, no message, the defaults, and
// nothing written anywhere.
TEST_F(MainDialogTest, WithoutAnApplicationDataFolderTheDefaultsApplySilently) {
  if (!zentor_test::kPosixSystem) GTEST_SKIP() << "the settings folder is the system's";
  zentor_test::WriteFile(m_scratch.Path() / "plain", "not a folder");
  m_environment.Unset("XDG_CONFIG_HOME");
  m_environment.Set("HOME", (m_scratch.Path() / "plain" / "home").string());
  std::string strAppData;
  ASSERT_FALSE(zentor::GetAppDataFolder(strAppData));

  CZentorDlg& dlg = Open();
  EXPECT_TRUE(dlg.Settings().Path().empty());
  EXPECT_TRUE(headless::MessageBoxes().empty());
  EXPECT_EQ(Text(IDC_FILTER), "*.*");
  EXPECT_EQ(Text(IDC_QUICK_FILTER), "0");
  headless::AdvanceTime(1000ms);
  EXPECT_TRUE(headless::CloseDialog(dlg));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_scratch.Path())) {
    names.push_back(entry.path().lexically_relative(m_scratch.Path()).generic_string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Lines{"config", "data", "plain", "tmp"})) << "config: made by the fixture";
}

}  // namespace
