// The candidate list of the main dialog: built one second after the window
// opens and after the directory, the filter or "Sub Folders" change; the flat
// listing of the folder itself, the walk of its tree with relative names, and
// what each does with the status line.
#include "tests/ui/dialog_fixture.h"

namespace {

using ui_test::DialogTest;
using ui_test::Lines;
using namespace std::chrono_literals;

class CandidateListTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    const std::filesystem::path data = m_scratch.Path() / "data";
    std::filesystem::create_directories(data / "sub" / "deeper");
    for (const char* pszName : {"a.txt", "B.TXT", "notes.bin", "readme"}) {
      zentor_test::WriteFile(data / pszName, "x");
    }
    zentor_test::WriteFile(data / "sub" / "c.txt", "x");
    zentor_test::WriteFile(data / "sub" / "deeper" / "d.txt", "x");
  }

  // Opens the dialog on the data folder with the filter and the box as given;
  // the status line holds a text of its own before the list is built.
  void OpenOn(const std::string& strDirectory, const char* pszFilter, bool bSubFolders) {
    WriteSettings("[Settings]\nDirectory=" + strDirectory + "\nFilter=" + pszFilter +
                  "\nSubFolders=" + (bSubFolders ? "TRUE" : "FALSE") + "\n");
    Open();
    Dlg().SetDlgItemText(IDC_STATUS, "earlier text");
    headless::AdvanceTime(999ms);
    EXPECT_TRUE(ListNames().empty()) << "built one second after opening";
    headless::AdvanceTime(1ms);
  }

  static std::string Relative(const char* pszFolder, const char* pszName) {
    return std::string(pszFolder) + zentor::PathSeparator(zentor::kNativePathForm) + pszName;
  }
};

TEST_F(CandidateListTest, FlatListingShowsTheMatchingFilesOfTheFolderItself) {
  OpenOn(DataFolder(), "*.txt", false);
  EXPECT_EQ(ListNames(), (Lines{"a.txt", "B.TXT"})) << "the system's wildcards ignore case";
  EXPECT_EQ(Text(IDC_STATUS), "earlier text");
  ASSERT_TRUE(headless::TypeText(Dlg(), IDC_FILTER, "*.*"));
  headless::AdvanceTime(1000ms);
  EXPECT_EQ(ListNames(), (Lines{"a.txt", "B.TXT", "notes.bin", "readme"}))
      << "every file, no folder";
}

TEST_F(CandidateListTest, TreeListingWalksSubFoldersWithNamesRelativeToTheDirectory) {
  OpenOn(DataFolder(), "*.txt", true);
  const std::string strDeeper = Relative("sub", Relative("deeper", "d.txt").c_str());
  EXPECT_EQ(ListNames(), (Lines{"a.txt", Relative("sub", "c.txt"), strDeeper}))
      << "the tree's own matcher counts case in the suffix form";
  EXPECT_EQ(Text(IDC_STATUS), "earlier text") << "a complete walk leaves the status line";
}

TEST_F(CandidateListTest, ClickingSubFoldersSwitchesTheListingOneSecondLater) {
  OpenOn(DataFolder(), "*.txt", false);
  ASSERT_EQ(ListNames(), (Lines{"a.txt", "B.TXT"}));
  ASSERT_TRUE(headless::SelectListItems(Dlg(), IDC_FILE_LIST, {0, 1}));
  ASSERT_TRUE(headless::Click(Dlg(), IDC_SUB_FOLDERS));
  headless::AdvanceTime(999ms);
  EXPECT_EQ(ListNames(), (Lines{"a.txt", "B.TXT"}));
  headless::AdvanceTime(1ms);
  EXPECT_EQ(ListNames().size(), 3u);
  EXPECT_EQ(List().GetSelCount(), 0) << "a rebuild leaves nothing selected";
  ASSERT_TRUE(headless::Click(Dlg(), IDC_SUB_FOLDERS));
  headless::AdvanceTime(1000ms);
  EXPECT_EQ(ListNames(), (Lines{"a.txt", "B.TXT"}));
}

// A filter with a folder lists that folder's files with the folder before
// their names, and the run compares exactly the files listed: here sub's
// b.bin, a copy of the source, not the directory's own b.bin, which differs.
TEST_F(CandidateListTest, FilterWithAFolderListsAndRunsTheSameFiles) {
  MakeRunFiles();
  const std::filesystem::path data = m_scratch.Path() / "data";
  zentor_test::WriteFile(data / "sub" / "b.bin", zentor_test::ReadFile(SourcePath()));
  OpenOn(DataFolder(), Relative("sub", "*.bin").c_str(), false);
  ASSERT_EQ(ListNames(), (Lines{Relative("sub", "b.bin")}));
  Dlg().SetDlgItemText(IDC_SOURCE_FILE, SourcePath().c_str());
  Dlg().SetDlgItemText(IDC_WINDOW_SIZE, "64");
  ASSERT_TRUE(headless::SelectListItems(Dlg(), IDC_FILE_LIST, {0}));
  ASSERT_TRUE(headless::Click(Dlg(), IDC_RUN));
  ASSERT_TRUE(FinishRun());
  const std::vector<ui_test::ReportRowText> rows = OpenedReportRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].strFile, Relative("sub", "b.bin"));
  EXPECT_EQ(rows[0].strCc, "1.0000");
  EXPECT_EQ(rows[0].strMessage, "");
}

// A folder that cannot be listed: the list is emptied either way; the tree
// listing clears the status line, the flat listing leaves it.
struct MissingFolderCase {
  bool bSubFolders;
  const char* pszStatus;
};

class MissingFolderTest : public CandidateListTest,
                          public ::testing::WithParamInterface<MissingFolderCase> {};

TEST_P(MissingFolderTest, ListIsEmptiedAndStatusLineSetByTheListing) {
  OpenOn(DataFolder(), "*.txt", GetParam().bSubFolders);
  ASSERT_FALSE(ListNames().empty());
  ASSERT_TRUE(headless::TypeText(Dlg(), IDC_DIRECTORY, (m_scratch / "missing").c_str()));
  headless::AdvanceTime(1000ms);
  EXPECT_TRUE(ListNames().empty());
  EXPECT_EQ(Text(IDC_STATUS), GetParam().pszStatus);
}

INSTANTIATE_TEST_SUITE_P(Listings, MissingFolderTest,
                         ::testing::Values(MissingFolderCase{false, "earlier text"},
                                           MissingFolderCase{true, ""}));

}  // namespace
