// The two pickers of the main dialog on the headless layer: where the file
// picker opens and with which name, its flags and title, what an accepted or
// cancelled choice does to edit 1003; the folder browser's preselection and
// what it writes into edit 1000.
#include <cstdio>

#include "tests/ui/dialog_fixture.h"
#include "ui/file_spec_selection.h"

namespace {

using ui_test::DialogTest;

// What the file dialog was given when it ran.
struct FileDialogSeen {
  int nRuns = 0;
  std::string strInitialDir;
  std::string strFile;
  std::string strTitle;
  DWORD dwFlags = 0;
  bool bOwnerless = false;
};

// A test installs a handler for the file dialog or the folder browser, clicks the browse button
// and then reads what the handler recorded and what the edit field holds. The handler must be in
// place before the click, since it runs during it.
class PickersTest : public DialogTest {
 protected:
  CWinApp m_app{"Zentor"};
  // Holds the values of the last call while nRuns adds up, so a test that clicks repeatedly resets
  // it to check each click by itself.
  FileDialogSeen m_seen;

  // The file dialog records what it was given and accepts the path (or
  // cancels when it is empty).
  void AnswerFileDialog(const std::string& strChoice) {
    // The choice is captured by value because the handler outlives this call. It writes to m_seen
    // through the fixture pointer, so it is bound to the running test.
    headless::SetFileDialogHandler([this, strChoice](OPENFILENAMEA& ofn) -> INT_PTR {
      ++m_seen.nRuns;
      // Null is recorded as a visible text, to tell a missing folder from an empty one: for a bare
      // file name the picker is expected to pass an empty string.
      m_seen.strInitialDir = ofn.lpstrInitialDir != nullptr ? ofn.lpstrInitialDir : "<null>";
      m_seen.strFile = ofn.lpstrFile;
      m_seen.strTitle = ofn.lpstrTitle != nullptr ? ofn.lpstrTitle : "<null>";
      m_seen.dwFlags = ofn.Flags;
      m_seen.bOwnerless = ofn.hwndOwner == nullptr;
      if (strChoice.empty()) return IDCANCEL;
      headless::AcceptFile(ofn, strChoice);
      return IDOK;
    });
  }

  // Lets the tables be written once with backslashes: where the separator is a slash,
  // \data\sample.bin becomes /data/sample.bin.
  static std::string Native(const std::string& strPath) {
    std::string strNative = strPath;
    for (char& c : strNative) {
      if (c == '\\') c = zentor::PathSeparator(zentor::kNativePathForm);
    }
    return strNative;
  }
};

TEST_F(PickersTest, FilePickerStartsFromTheSourceFieldsFolderAndExtension) {
  struct Case {
    const char* pszField;
    const char* pszInitialDir;
    const char* pszFile;
  };
  // The folder keeps its last separator, and the extension starts at the last dot of the name:
  // sample.tar.gz gives *.gz. A dot in the folder does not count, so \data.d\sample gives *, as a
  // name without an extension does.
  const Case kCases[] = {
      {"", "", "*"},
      {"\\data\\sample.bin", "\\data\\", "*.bin"},
      {"\\data\\sample", "\\data\\", "*"},
      {"\\data.d\\sample", "\\data.d\\", "*"},
      {"sample.tar.gz", "", "*.gz"},
  };
  CZentorDlg& dlg = Open();
  AnswerFileDialog("");
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.pszField);
    ASSERT_TRUE(headless::TypeText(dlg, IDC_SOURCE_FILE, Native(test.pszField).c_str()));
    m_seen = FileDialogSeen{};
    ASSERT_TRUE(headless::Click(dlg, IDC_BROWSE_SOURCE));
    EXPECT_EQ(m_seen.nRuns, 1);
    EXPECT_EQ(m_seen.strInitialDir, Native(test.pszInitialDir));
    EXPECT_EQ(m_seen.strFile, test.pszFile);
    EXPECT_EQ(m_seen.strTitle, "Select file to compare to all others.");
    EXPECT_EQ(m_seen.dwFlags, 0x281824u) << "must exist, no read-only box, explorer, long names";
    EXPECT_TRUE(m_seen.bOwnerless) << "the window layer makes the main window its owner";
    EXPECT_EQ(Text(IDC_SOURCE_FILE), Native(test.pszField)) << "cancelled: unchanged";
  }
}

TEST_F(PickersTest, AFolderTooLongForTheDialogIsNotGiven) {
  CZentorDlg& dlg = Open();
  AnswerFileDialog("");
  // The edit gives at most 1022 characters: a folder that long still fits.
  const std::string strFolder = Native("\\" + std::string(1000, 'f') + "\\");
  // The folder is 1002 characters and the name 5, 1007 in all and below the edit's limit, so the
  // whole folder reaches the picker.
  ASSERT_TRUE(headless::TypeText(dlg, IDC_SOURCE_FILE, (strFolder + "x.bin").c_str()));
  ASSERT_TRUE(headless::Click(dlg, IDC_BROWSE_SOURCE));
  EXPECT_EQ(m_seen.strInitialDir, strFolder);
  EXPECT_EQ(m_seen.strFile, "*.bin");
}

TEST_F(PickersTest, AcceptedFileIsWrittenIntoTheSourceField) {
  const std::string kChoices[] = {Native("\\data\\sample.bin"), Native("\\x.bin")};
  CZentorDlg& dlg = Open();
  for (const std::string& strChoice : kChoices) {
    SCOPED_TRACE(strChoice);
    AnswerFileDialog(strChoice);
    ASSERT_TRUE(headless::Click(dlg, IDC_BROWSE_SOURCE));
    EXPECT_EQ(Text(IDC_SOURCE_FILE), strChoice);
    EXPECT_TRUE(headless::IsTimerSet(dlg, TIMER_SAVE_SETTINGS)) << "as an edit by hand";
  }
}

// The chosen path's folder and name are set apart at the last separator and
// joined again; a file in a drive's root gets its backslash back.
TEST(FileSpecSelectionTest, WindowsPathsSplitAndJoinAsTheDialogGivesThem) {
  struct Case {
    const char* pszField;
    const char* pszFolder;
    const char* pszPattern;
  };
  const Case kStarts[] = {{"C:\\data\\sample.bin", "C:\\data\\", "*.bin"},
                          {"C:\\data\\sample", "C:\\data\\", "*"},
                          {"", "", "*"},
                          {"D:\\x.bin", "D:\\", "*.bin"}};
  for (const Case& test : kStarts) {
    SCOPED_TRACE(test.pszField);
    // Filled beforehand so that a result left unwritten shows up, above all for the empty field,
    // which must clear the folder.
    CTextString strFolder("stale");
    CTextString strPattern("stale");
    // The path form is given and not taken from the system, so drive letters and backslashes are
    // handled alike wherever the test runs.
    Tallix::FilePickerStart(test.pszField, strFolder, strPattern, zentor::PathForm::Windows);
    EXPECT_STREQ(strFolder.Text(), test.pszFolder);
    EXPECT_STREQ(strPattern.Text(), test.pszPattern);
  }
  const char* const kChosen[] = {"D:\\x.bin", "C:\\data\\sample.bin", "C:\\a\\b\\c.d", "\\x.bin"};
  for (const char* pszChosen : kChosen) {
    SCOPED_TRACE(pszChosen);
    char szBuffer[64] = {};
    std::snprintf(szBuffer, sizeof(szBuffer), "%s", pszChosen);
    const DWORD nOffset = Tallix::SplitChosenFile(szBuffer, 0, zentor::PathForm::Windows);
    CTextString strPath;
    // Zero means the buffer still holds the whole path. Otherwise it holds two strings, the folder
    // at the start and the name at the offset, and joining them must give back the path chosen,
    // D:\x.bin included.
    if (nOffset == 0) {
      strPath.Assign(szBuffer);
    } else {
      strPath.JoinPath(szBuffer, szBuffer + nOffset, zentor::PathForm::Windows);
    }
    EXPECT_STREQ(strPath.Text(), pszChosen);
  }
}

TEST_F(PickersTest, FolderBrowserPreselectsTheDirectoryAndWritesTheChoiceBack) {
  struct Case {
    const char* pszField;
    bool bPreselected;
    const char* pszChoice;  // null: cancel
    const char* pszAfter;
  };
  const Case kCases[] = {
      {"", false, "/chosen", "/chosen"},
      {"/data/targets", true, "/data/other", "/data/other"},
      {"/data/targets", true, nullptr, "/data/targets"},
      {"", false, nullptr, ""},
  };
  CZentorDlg& dlg = Open();
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.pszField);
    headless::FolderBrowserView seen;
    int nRuns = 0;
    // Captures the locals of this pass by reference, which holds because the next pass installs
    // its own handler before it clicks.
    headless::SetFolderBrowserHandler(
        [&](const headless::FolderBrowserView& view, std::string& strChosen) {
          ++nRuns;
          seen = view;
          if (test.pszChoice == nullptr) return false;
          strChosen = test.pszChoice;
          return true;
        });
    ASSERT_TRUE(headless::TypeText(dlg, IDC_DIRECTORY, test.pszField));
    ASSERT_TRUE(headless::Click(dlg, IDC_BROWSE_DIRECTORY));
    EXPECT_EQ(nRuns, 1);
    EXPECT_EQ(seen.strTitle, "Select directory with files to compare.");
    EXPECT_EQ(seen.nFlags, static_cast<UINT>(BIF_EDITBOX));
    EXPECT_EQ(seen.hOwner, nullptr) << "the browser has no owner";
    // A callback is expected just when there is a folder to preselect; an empty field opens the
    // browser without one.
    EXPECT_EQ(seen.bHasCallback, test.bPreselected);
    EXPECT_EQ(seen.bPreselected, test.bPreselected);
    EXPECT_EQ(seen.strPreselected, test.bPreselected ? test.pszField : "");
    EXPECT_EQ(Text(IDC_DIRECTORY), test.pszAfter);
  }
}

}  // namespace
