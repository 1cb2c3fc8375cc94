// The shared steps of the end-to-end test.
#include "tests/e2e/e2e_fixture.h"

#include <cstdio>

#include "res/resource.h"
#include "tests/e2e/e2e_options.h"
#include "tests/e2e/report_file.h"
#include "tests/e2e/status_text.h"
#include "tests/e2e/test_files.h"
#include "tests/e2e/wait_until.h"

namespace {

// Drives the program's main window from outside for the end-to-end tests and gathers what a run
// leaves behind. The suite prepares its data once, and each test then clears old reports, the
// marker and the settings before it starts the program. A test enters a job, starts the run and
// watches it by polling through m_program, since the window belongs to another process. Afterwards
// it reads the report, the marker and the settings file from disk. Waiting helpers return what
// they last saw, so the caller must check the result.
constexpr const char* kCaption = "Morvane - Zentor V1.3";

// The controls that a run disables, in the order the program switches them.
constexpr int kRunInputs[] = {IDC_QUICK_FILTER, IDC_WINDOW_SIZE, IDC_BROWSE_SOURCE,
                              IDC_SOURCE_FILE,  IDC_DIRECTORY,   IDC_BROWSE_DIRECTORY,
                              IDC_FILTER,       IDC_FILE_LIST,   IDC_RUN};
// The controls that stay usable during a run.
constexpr int kAlwaysEnabled[] = {IDC_SUB_FOLDERS, IDC_COPY_ADDRESS, IDC_OPEN_MANUAL};

// " <id> <state>;", for the list of controls in a wrong state.
std::string Mismatch(int nId, const char* pszState) {
  std::string strText(" ");
  strText += std::to_string(nId);
  strText += pszState;
  return strText;
}

// What the watch saw, for the log: how often it looked, and the first text of
// each stage of the run (the progress texts are only counted).
void LogWatch(const RunWatch& watch) {
  // Progress texts can be many, so only a text whose kind or index differs from the one before it
  // is printed. Two texts about the same entry in the same stage give one line.
  std::printf("  watched the running window %d times; %zu status texts\n", watch.nRunningLooks,
              watch.statuses.size());
  StatusText last;
  int nProgress = 0;
  for (const std::string& strText : watch.statuses) {
    const StatusText status = ParseStatusText(strText);
    nProgress += status.bProgress ? 1 : 0;
    if (status.kind != last.kind || status.nIndex != last.nIndex) {
      std::printf("    [%s]\n", strText.c_str());
    }
    last = status;
  }
  std::printf("    and %d progress texts\n", nProgress);
}

// Each text starts with its own line break, so the result can be appended straight to a failure
// message; an empty list adds nothing.
std::string Joined(const std::vector<std::string>& texts) {
  std::string strJoined;
  for (const std::string& strText : texts) strJoined += "\n  [" + strText + "]";
  return strJoined;
}

}  // namespace

TestData ZentorWindowTest::s_data;
bool ZentorWindowTest::s_bDataReady = false;
std::string ZentorWindowTest::s_strDataMessage;

// Runs once for the suite. The recorder is registered only if the data was made, and the outcome
// is kept in statics so that SetUp can fail each test with the stored message.
void ZentorWindowTest::SetUpTestSuite() {
  s_data = TestDataPaths();
  s_bDataReady = MakeTestData(s_data, s_strDataMessage) &&
                 RegisterRecorder(s_data, Options().strRecorder, s_strDataMessage);
}

// The clearing must come before StartProgram: TheReport accepts exactly one report,
// RecordedOpenings reads the marker from its beginning, and the program is to start without
// settings.
void ZentorWindowTest::SetUp() {
  ASSERT_TRUE(s_bDataReady) << s_strDataMessage;
  ASSERT_TRUE(DeleteMatchingFiles(TempFolder() + "*.Zentor.txt"));
  DeleteFileA(s_data.strMarker.c_str());
  DeleteFileA(SettingsPath().c_str());
  // The deletion's result is not used because a file that was never there is fine; what counts is
  // that none exists now.
  ASSERT_FALSE(FileExists(SettingsPath()));
  StartProgram();
}

// Does nothing when no window was ever found or the test has already ended the program itself.
// Otherwise closing is part of every test, and a message box on the way out fails it.
void ZentorWindowTest::TearDown() {
  if (m_program.Window() == nullptr || m_program.HasEnded()) return;
  const ProgramEnd end = CloseProgram(30000);
  EXPECT_TRUE(end.bEnded) << "the program did not end within 30 s of its close box";
  EXPECT_TRUE(end.messageBoxes.empty()) << "message boxes on closing:" << Joined(end.messageBoxes);
}

// Sets only the two paths; the filter, window size, quick filter and subfolder choice keep the
// defaults of JobInputs.
JobInputs ZentorWindowTest::BaseJob() {
  JobInputs job;
  job.strSource = s_data.strSource;
  job.strDirectory = s_data.strTargets;
  return job;
}

std::string ZentorWindowTest::TargetPath(const std::string& strEntry) {
  return s_data.strTargets + "\\" + strEntry;
}

// Ends a program that is still running first, so a test can call this again to restart with the
// settings file as it stands.
void ZentorWindowTest::StartProgram() {
  m_program.Terminate();
  std::string strMessage;
  ASSERT_TRUE(m_program.Start(Options().strProgram, s_data.strRoot, kCaption, strMessage))
      << strMessage;
}

void ZentorWindowTest::EnterJob(const JobInputs& job, const std::vector<std::string>& listed) {
  // The quick filter first: changing it schedules no save of the settings,
  // the later fields do, and that save then holds it too.
  ASSERT_TRUE(m_program.SetText(IDC_QUICK_FILTER, job.strQuickFilter));
  ASSERT_TRUE(m_program.SetText(IDC_WINDOW_SIZE, job.strWindowSize));
  ASSERT_TRUE(m_program.SetText(IDC_SOURCE_FILE, job.strSource));
  ASSERT_TRUE(m_program.SetText(IDC_DIRECTORY, job.strDirectory));
  ASSERT_TRUE(m_program.SetText(IDC_FILTER, job.strFilter));
  // A click toggles the box, so it is sent only when the state differs. It is posted, not sent,
  // hence the wait until the new state shows.
  if (m_program.IsChecked(IDC_SUB_FOLDERS) != job.bSubFolders) {
    m_program.PostClick(IDC_SUB_FOLDERS);
    ASSERT_TRUE(
        WaitUntil([&] { return m_program.IsChecked(IDC_SUB_FOLDERS) == job.bSubFolders; }, 10000));
  }
  // Read back after all fields are set, to catch a handler of a later field that changes an
  // earlier one.
  EXPECT_EQ(m_program.Text(IDC_QUICK_FILTER), job.strQuickFilter);
  EXPECT_EQ(m_program.Text(IDC_WINDOW_SIZE), job.strWindowSize);
  ASSERT_TRUE(WaitForList(listed, 20000))
      << "expected:" << Joined(listed) << "\nlisted:" << Joined(m_program.ListItems(IDC_FILE_LIST));
}

// The whole list must be equal, so order, duplicates and extra entries all count.
bool ZentorWindowTest::WaitForList(const std::vector<std::string>& names, DWORD dwTimeoutMs) {
  return WaitUntil([&] { return m_program.ListItems(IDC_FILE_LIST) == names; }, dwTimeoutMs, 50);
}

void ZentorWindowTest::StartRun(const std::vector<std::string>& selection) {
  ASSERT_TRUE(m_program.SelectListItems(IDC_FILE_LIST, selection))
      << "cannot select" << Joined(selection);
  // Run's handler starts the worker and returns; sending the click makes sure
  // it has returned before the test looks at the window.
  ASSERT_TRUE(m_program.SendClick(IDC_RUN, 10000)) << "Run's handler did not return";
}

// WaitUntil also stops for a message box or the program's end, so its result cannot tell success;
// bComparing holds what the last look found.
bool ZentorWindowTest::WaitForComparing(long nIndex, const std::string& strEntry,
                                        DWORD dwTimeoutMs) {
  bool bComparing = false;
  WaitUntil(
      [&] {
        const StatusText status = ParseStatusText(m_program.Text(IDC_STATUS));
        bComparing = status.kind == StatusText::Kind::kComparing && status.nIndex == nIndex &&
                     status.strSubject == strEntry;
        // A message box or the program's end means the run will not get there.
        return bComparing || m_program.FindMessageBox() != nullptr || m_program.HasEnded();
      },
      dwTimeoutMs, 10);
  return bComparing;
}

// Ends on the program's exit, a message box, the idle state or the timeout. Only the idle state
// sets bEnded, and a box that was found is left open for the caller.
RunWatch ZentorWindowTest::WatchRun(DWORD dwTimeoutMs) {
  RunWatch watch;
  const ULONGLONG nStart = GetTickCount64();
  // Drops empty texts and a repeat of the last one; a text that returns after a different one is
  // recorded again.
  auto Remember = [&](const std::string& strStatus) {
    if (!strStatus.empty() && (watch.statuses.empty() || watch.statuses.back() != strStatus)) {
      watch.statuses.push_back(strStatus);
    }
  };
  while (!m_program.HasEnded()) {
    watch.hMessageBox = m_program.FindMessageBox();
    if (watch.hMessageBox != nullptr) break;
    // The states count as the running ones only when the status line shows a
    // text before and after they were read: the worker sets it after the
    // controls were disabled and empties it before they come back.
    const std::string strBefore = m_program.Text(IDC_STATUS);
    const std::string strWrong = StateMismatches(true);
    const std::string strAfter = m_program.Text(IDC_STATUS);
    Remember(strBefore);
    Remember(strAfter);
    if (!strBefore.empty() && !strAfter.empty()) {
      ++watch.nRunningLooks;
      if (!strWrong.empty()) watch.wrongStates.push_back(strBefore + ": " + strWrong);
    }
    // An empty status alone is not enough, because it is also empty before the worker sets its
    // first text. Run enabled and Stop disabled must go with it.
    if (strAfter.empty() && m_program.IsEnabled(IDC_RUN) && !m_program.IsEnabled(IDC_STOP)) {
      watch.bEnded = true;
      break;
    }
    if (GetTickCount64() - nStart > dwTimeoutMs) break;
    Sleep(10);
  }
  LogWatch(watch);
  return watch;
}

// Returns null both on timeout and when the program ends without a box.
HWND ZentorWindowTest::WaitForMessageBox(DWORD dwTimeoutMs) {
  HWND hBox = nullptr;
  WaitUntil(
      [&] {
        hBox = m_program.FindMessageBox();
        return hBox != nullptr || m_program.HasEnded();
      },
      dwTimeoutMs);
  return hBox;
}

// A box counts as gone when its window is destroyed or merely hidden.
bool ZentorWindowTest::CloseMessageBox(HWND hBox) {
  PressMessageBoxOk(hBox);
  return WaitUntil([&] { return IsWindow(hBox) == FALSE || IsWindowVisible(hBox) == FALSE; },
                   10000);
}

// The run inputs must be enabled exactly when idle, so being equal to bRunning is the mismatch;
// Stop and Skip follow the opposite rule. With bRunning true, an enabled Run button is listed as "
// enabled;".
std::string ZentorWindowTest::StateMismatches(bool bRunning) const {
  std::string strWrong;
  for (int nId : kRunInputs) {
    if (m_program.IsEnabled(nId) == bRunning) {
      strWrong += Mismatch(nId, bRunning ? " enabled;" : " disabled;");
    }
  }
  for (int nId : {IDC_STOP, IDC_SKIP}) {
    if (m_program.IsEnabled(nId) != bRunning) {
      strWrong += Mismatch(nId, bRunning ? " disabled;" : " enabled;");
    }
  }
  for (int nId : kAlwaysEnabled) {
    if (!m_program.IsEnabled(nId)) strWrong += Mismatch(nId, " disabled;");
  }
  return strWrong;
}

void ZentorWindowTest::ExpectIdle(const char* pszWhen) {
  // The wait's result is not needed: the states are read again below, so a failure names the
  // controls that are still wrong.
  WaitUntil([&] { return StateMismatches(false).empty(); }, 5000);
  EXPECT_EQ(StateMismatches(false), "") << "controls not in the idle state " << pszWhen;
}

ProgramEnd ZentorWindowTest::CloseProgram(DWORD dwTimeoutMs) {
  ProgramEnd end;
  m_program.PostClose();
  const ULONGLONG nStart = GetTickCount64();
  // Boxes have to be closed inside the loop, since a modal one would keep the program from ending.
  while (!m_program.HasEnded() && GetTickCount64() - nStart < dwTimeoutMs) {
    if (HWND hBox = m_program.FindMessageBox()) {
      // The text must be read before the box is closed, while its window still exists.
      end.messageBoxes.push_back(MessageBoxText(hBox));
      CloseMessageBox(hBox);
    }
    Sleep(20);
  }
  end.bEnded = m_program.WaitForExit(0, end.dwExitCode);
  return end;
}

// Returns an empty string unless there is exactly one report. A wrong name or age fails the test
// but still returns the path, so the contents can be examined.
std::string ZentorWindowTest::TheReport() {
  const std::vector<std::string> names = FindFileNames(TempFolder() + "*.Zentor.txt");
  EXPECT_EQ(names.size(), 1u) << "reports in " << TempFolder() << ":" << Joined(names);
  if (names.size() != 1) return std::string();
  EXPECT_TRUE(IsReportFileName(names[0])) << names[0];
  const long nAge = ReportAgeSeconds(names[0]);
  EXPECT_TRUE(nAge >= 0 && nAge < 600) << names[0] << " is not named after the local time now";
  return TempFolder() + names[0];
}

// Also prints the report to the log, so a failed comparison can be understood from the output
// alone.
std::vector<std::string> ZentorWindowTest::ReportLines(const std::string& strPath) {
  std::string strText;
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadWholeFile(strPath, strText)) << strPath;
  EXPECT_TRUE(SplitCrLfLines(strText, lines))
      << "a line of " << strPath << " does not end in CR LF";
  std::printf("  report %s:\n", strPath.c_str());
  for (const std::string& strLine : lines) std::printf("    %s\n", strLine.c_str());
  return lines;
}

// On timeout returns the paths recorded so far, possibly fewer than nExpected.
std::vector<std::string> ZentorWindowTest::RecordedOpenings(size_t nExpected, DWORD dwTimeoutMs) {
  std::vector<std::string> paths;
  WaitUntil(
      [&] {
        std::string strText;
        // Each attempt reads the file from its start, so paths of the attempt before must go or
        // they would be counted twice.
        paths.clear();
        if (!ReadWholeFile(s_data.strMarker, strText)) return false;
        // Only a path ended by a line feed counts, so one still being written is left out: "a\nb"
        // gives just "a".
        for (size_t nEnd = strText.find('\n'), nStart = 0; nEnd != std::string::npos;
             nStart = nEnd + 1, nEnd = strText.find('\n', nStart)) {
          paths.push_back(strText.substr(nStart, nEnd - nStart));
        }
        return paths.size() >= nExpected;
      },
      dwTimeoutMs, 50);
  return paths;
}

std::string ZentorWindowTest::SettingsPath() {
  return CommonAppDataFolder() + "\\Morvane\\ZentorDlg.ini";
}

// Gives the lines without line ends and blank lines, and nothing when the file cannot be read. A
// last line without a line feed is kept.
std::vector<std::string> ZentorWindowTest::SettingsLines() {
  std::string strText;
  std::vector<std::string> lines;
  if (!ReadWholeFile(SettingsPath(), strText)) return lines;
  for (size_t nStart = 0; nStart < strText.size();) {
    size_t nEnd = strText.find('\n', nStart);
    if (nEnd == std::string::npos) nEnd = strText.size();
    std::string strLine = strText.substr(nStart, nEnd - nStart);
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (!strLine.empty()) lines.push_back(strLine);
    nStart = nEnd + 1;
  }
  return lines;
}

// The order matters as much as the text, because WaitForSettings compares the whole list for
// equality.
std::vector<std::string> ZentorWindowTest::ExpectedSettings(const JobInputs& job) {
  return {"[Settings]",
          "Directory=" + job.strDirectory,
          "FileToCompare=" + job.strSource,
          "Filter=" + job.strFilter,
          std::string("SubFolders=") + (job.bSubFolders ? "TRUE" : "FALSE"),
          "ComparisonWindowSize=" + job.strWindowSize,
          "QuickFilter=" + job.strQuickFilter};
}

// Reads the file afresh on each attempt, as the program saves some time after a field changes.
bool ZentorWindowTest::WaitForSettings(const std::vector<std::string>& lines, DWORD dwTimeoutMs) {
  return WaitUntil([&] { return SettingsLines() == lines; }, dwTimeoutMs, 100);
}
