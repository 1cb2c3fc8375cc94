// The main dialog's controls and its settings store: defaults on a first
// start, the file written one second after the window opens with its six keys
// in order, the "SubFolders" values, values kept as typed, the deferred save
// (one save for a burst of edits, nothing for the quick filter alone) and the
// save when the window closes.
#include "tests/ui/dialog_fixture.h"

namespace {

using ui_test::DialogTest;
using ui_test::Lines;
using namespace std::chrono_literals;

using DialogSettingsTest = DialogTest;

// Checks what the dialog loads from its settings file and when it writes the file back. Tests put
// a file in place or leave it out, open the dialog, change controls and move a simulated clock,
// then compare the file's lines and the timers. A save comes one second after the change that
// scheduled it, so 999 ms plus 1 ms marks the moment of writing. Where a new save must be told
// from an earlier one, the file is deleted first. Closing the window saves without waiting.
TEST_F(DialogSettingsTest, FirstStartShowsDefaultsAndWritesAllKeysOneSecondLater) {
  ASSERT_FALSE(SettingsExist());
  CZentorDlg& dlg = Open();
  EXPECT_TRUE(headless::MessageBoxes().empty()) << "the folder is created silently";
  EXPECT_EQ(Text(IDC_DIRECTORY), "");
  EXPECT_EQ(Text(IDC_SOURCE_FILE), "");
  EXPECT_EQ(Text(IDC_FILTER), "*.*");
  EXPECT_FALSE(Checked());
  EXPECT_EQ(Text(IDC_WINDOW_SIZE), "1000");
  EXPECT_EQ(Text(IDC_QUICK_FILTER), "0");

  headless::AdvanceTime(999ms);
  EXPECT_FALSE(SettingsExist()) << "the save waits a full second";
  headless::AdvanceTime(1ms);
  EXPECT_EQ(SettingsLines(),
            (Lines{"[Settings]", "Directory=", "FileToCompare=", "Filter=*.*", "SubFolders=FALSE",
                   "ComparisonWindowSize=1000", "QuickFilter=0"}));
  EXPECT_FALSE(headless::IsTimerSet(dlg, TIMER_SAVE_SETTINGS)) << "the timer acts once";
  EXPECT_FALSE(headless::IsTimerSet(dlg, TIMER_REFRESH_LIST));
}

struct SubFoldersCase {
  const char* pszStored;
  bool bChecked;           // the box after loading
  const char* pszWritten;  // the value the next save writes
};

class SubFoldersTest : public DialogTest, public ::testing::WithParamInterface<SubFoldersCase> {};

// The file starts with one key, so the seven lines after the save are the section, SubFolders
// still at index 1 and the five missing keys added behind it.
TEST_P(SubFoldersTest, StoredValueSetsTheBoxAndComesBackAsTrueOrFalse) {
  const SubFoldersCase& c = GetParam();
  WriteSettings(std::string("[Settings]\nSubFolders=") + c.pszStored + "\n");
  Open();
  EXPECT_EQ(Checked(), c.bChecked);
  headless::AdvanceTime(1000ms);
  const Lines lines = SettingsLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], std::string("SubFolders=") + c.pszWritten) << "the key keeps its line";
}

// The whole word TRUE ticks the box whatever its letter case; the other texts here, the empty one
// included, leave it clear. The save writes the state of the box and not the text that was read,
// so "tRuE" comes back as TRUE and "yes" as FALSE.
INSTANTIATE_TEST_SUITE_P(
    Values, SubFoldersTest,
    ::testing::Values(SubFoldersCase{"TRUE", true, "TRUE"}, SubFoldersCase{"true", true, "TRUE"},
                      SubFoldersCase{"tRuE", true, "TRUE"}, SubFoldersCase{"FALSE", false, "FALSE"},
                      SubFoldersCase{"false", false, "FALSE"},
                      SubFoldersCase{"yes", false, "FALSE"}, SubFoldersCase{"", false, "FALSE"},
                      SubFoldersCase{"1", false, "FALSE"},
                      // Read with a limit of 8 characters: not "TRUE" once cut.
                      SubFoldersCase{"TRUE1234567", false, "FALSE"},
                      SubFoldersCase{"TRUEX", false, "FALSE"}));

// Section and key names are found regardless of letter case, and the save changes values in place:
// the lines keep their spelling and order. The cut is lasting, since the folder written back is
// the 1022 characters on screen and not the 2000 that were stored.
TEST_F(DialogSettingsTest, StoredValuesAreShownAndWrittenBackAsTheyAre) {
  const std::string strLong(2000, 'd');
  WriteSettings("[settings]\nquickfilter=abc\ncomparisonwindowsize=5\nDirectory=" + strLong +
                "\nFileToCompare=C:\\src.bin\nFilter=*.txt\nSubFolders=TRUE\n");
  Open();
  EXPECT_EQ(Text(IDC_DIRECTORY), strLong.substr(0, 1022)) << "cut to 1022 characters";
  EXPECT_EQ(Text(IDC_SOURCE_FILE), "C:\\src.bin");
  EXPECT_EQ(Text(IDC_FILTER), "*.txt");
  EXPECT_TRUE(Checked());
  EXPECT_EQ(Text(IDC_WINDOW_SIZE), "5") << "invalid values are restored unchanged";
  EXPECT_EQ(Text(IDC_QUICK_FILTER), "abc");
  headless::AdvanceTime(1000ms);
  EXPECT_EQ(SettingsLines(),
            (Lines{"[settings]", "quickfilter=abc", "comparisonwindowsize=5",
                   "Directory=" + strLong.substr(0, 1022), "FileToCompare=C:\\src.bin",
                   "Filter=*.txt", "SubFolders=TRUE"}));
}

TEST_F(DialogSettingsTest, TenEditsWithinASecondGiveOneSaveAndOneListRebuild) {
  zentor_test::WriteFile(m_scratch.Path() / "data" / "one.txt", "1");
  zentor_test::WriteFile(m_scratch.Path() / "data" / "two.bin", "2");
  // The filter lets one of the two files through, so the list shows which filter its last rebuild
  // used: one.txt for *.txt, two.bin for *.bin.
  WriteSettings("[Settings]\nDirectory=" + DataFolder() + "\nFilter=*.txt\n");
  CZentorDlg& dlg = Open();
  headless::AdvanceTime(1000ms);
  ASSERT_EQ(ListNames(), (Lines{"one.txt"}));
  ASSERT_TRUE(SettingsExist());
  std::filesystem::remove(SettingsPath());

  // Ten edits 90 ms apart over the four edit fields, the filter last.
  const std::pair<int, std::string> kEdits[] = {
      {IDC_FILTER, "*.t"},           {IDC_WINDOW_SIZE, "100"}, {IDC_SOURCE_FILE, "x"},
      {IDC_DIRECTORY, "nowhere"},    {IDC_FILTER, "*.tx"},     {IDC_WINDOW_SIZE, "200"},
      {IDC_DIRECTORY, DataFolder()}, {IDC_SOURCE_FILE, "y"},   {IDC_WINDOW_SIZE, "300"},
      {IDC_FILTER, "*.bin"}};
  for (const auto& [nID, strText] : kEdits) {
    // Each edit has to restart the one-second wait. Counted from the first edit, the last comes at
    // 810 ms and the save at 1810 ms; a timer left running from the first would fire at 1000 ms,
    // within the 909 ms step below.
    ASSERT_TRUE(headless::TypeText(dlg, nID, strText.c_str()));
    headless::AdvanceTime(90ms);
  }
  // The last edit was 90 ms ago; 999 ms after it nothing has happened yet.
  headless::AdvanceTime(909ms);
  EXPECT_FALSE(SettingsExist());
  EXPECT_EQ(ListNames(), (Lines{"one.txt"}));
  headless::AdvanceTime(1ms);
  ASSERT_TRUE(SettingsExist());
  EXPECT_EQ(ListNames(), (Lines{"two.bin"}));
  const Lines lines = SettingsLines();
  ASSERT_EQ(lines.size(), 7u);
  // Index 3 holds because the file was deleted and is written anew in the default order. In the
  // two-key file above, Filter stood at index 2.
  EXPECT_EQ(lines[3], "Filter=*.bin");
  EXPECT_EQ(lines[5], "ComparisonWindowSize=300");

  // Nothing follows: no second save, no second rebuild.
  std::filesystem::remove(SettingsPath());
  // A row that no file on disk backs: a rebuild would drop it, so its presence five seconds later
  // shows that none took place.
  List().AddString("marker");
  headless::AdvanceTime(5000ms);
  EXPECT_FALSE(SettingsExist());
  EXPECT_EQ(ListNames(), (Lines{"marker", "two.bin"}));
}

TEST_F(DialogSettingsTest, QuickFilterChangesScheduleNothingButAreStoredAtTheNextSave) {
  CZentorDlg& dlg = Open();
  headless::AdvanceTime(1000ms);
  std::filesystem::remove(SettingsPath());

  ASSERT_TRUE(headless::TypeText(dlg, IDC_QUICK_FILTER, "0.95"));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QUICK_FILTER, CBN_SELCHANGE));
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_LIST, LBN_SELCHANGE));
  EXPECT_FALSE(headless::IsTimerSet(dlg, TIMER_SAVE_SETTINGS));
  EXPECT_FALSE(headless::IsTimerSet(dlg, TIMER_REFRESH_LIST));
  headless::AdvanceTime(5000ms);
  EXPECT_FALSE(SettingsExist());

  // An edit of the window size is what starts the save, and the save takes the other controls
  // along: 0.95 goes out with 2048.
  ASSERT_TRUE(headless::TypeText(dlg, IDC_WINDOW_SIZE, "2048"));
  EXPECT_TRUE(headless::IsTimerSet(dlg, TIMER_SAVE_SETTINGS));
  EXPECT_FALSE(headless::IsTimerSet(dlg, TIMER_REFRESH_LIST)) << "not a list field";
  headless::AdvanceTime(1000ms);
  const Lines lines = SettingsLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "ComparisonWindowSize=2048");
  EXPECT_EQ(lines[6], "QuickFilter=0.95");
}

TEST_F(DialogSettingsTest, ClickOnSubFoldersSchedulesTheSaveAndTheRebuild) {
  CZentorDlg& dlg = Open();
  headless::AdvanceTime(1000ms);
  // The second before this click uses up whatever opening has scheduled, so the timers found set
  // afterwards come from the click.
  ASSERT_TRUE(headless::Click(dlg, IDC_SUB_FOLDERS));
  EXPECT_TRUE(headless::IsTimerSet(dlg, TIMER_SAVE_SETTINGS));
  EXPECT_TRUE(headless::IsTimerSet(dlg, TIMER_REFRESH_LIST));
  headless::AdvanceTime(1000ms);
  EXPECT_EQ(SettingsLines()[4], "SubFolders=TRUE");
}

// Every way of closing stores what is on screen, even within the second.
struct CloseCase {
  const char* pszName;
  int nCommand;  // 0: the close box (WM_CLOSE)
};

class CloseSavesTest : public DialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseSavesTest, ClosingWithinTheSecondStillStoresTheNewValues) {
  CZentorDlg& dlg = Open();
  ASSERT_TRUE(headless::TypeText(dlg, IDC_WINDOW_SIZE, "4096"));
  ASSERT_TRUE(headless::TypeText(dlg, IDC_QUICK_FILTER, "0.5"));
  // Half a second is too short for the deferred save, so the values found later can only come from
  // closing.
  headless::AdvanceTime(500ms);
  EXPECT_FALSE(SettingsExist());
  if (GetParam().nCommand == 0) {
    EXPECT_TRUE(headless::CloseDialog(dlg));
  } else {
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(GetParam().nCommand, BN_CLICKED));
    headless::PumpPending();
  }
  EXPECT_FALSE(dlg.IsWindow());
  EXPECT_EQ(SettingsLines(),
            (Lines{"[Settings]", "Directory=", "FileToCompare=", "Filter=*.*", "SubFolders=FALSE",
                   "ComparisonWindowSize=4096", "QuickFilter=0.5"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseSavesTest,
                         ::testing::Values(CloseCase{"CloseBox", 0}, CloseCase{"Escape", IDCANCEL},
                                           CloseCase{"Enter", IDOK}),
                         [](const ::testing::TestParamInfo<CloseCase>& param) {
                           // Puts the way of closing into the test's name, so a failure reads as
                           // CloseBox, Escape or Enter; the framework accepts only letters, digits
                           // and underscores there.
                           return std::string(param.param.pszName);
                         });

}  // namespace
