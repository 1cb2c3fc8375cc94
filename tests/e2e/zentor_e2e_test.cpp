// End-to-end test of Zentor.exe under Wine: the real program, started afresh
// for each test, driven through its main window with the messages a user's
// actions produce. It checks the window's states, the candidate list, a whole
// run with its report, its settings file and the hand-over of the report to
// the program registered for ".xls", Skip, Stop, the checks of the numbers,
// the settings across a restart, and closing the window during a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/e2e_options.h"
#include "tests/e2e/report_file.h"
#include "tests/e2e/screenshot.h"
#include "tests/e2e/status_text.h"
#include "tests/e2e/test_files.h"
#include "tests/e2e/wait_until.h"

namespace {

using Names = std::vector<std::string>;

// The names are relative to the directory and stand in the order the list must show them;
// kTreeList puts the sub-folder's file between "shared.bin" and "unrelated.bin".
const Names kFlatList = {"big.bin", "identical.bin", "shared.bin", "unrelated.bin"};
const Names kTreeList = {"big.bin", "identical.bin", "shared.bin", "sub\\nested.bin",
                         "unrelated.bin"};

constexpr long kSource = static_cast<long>(kSourceLength);
// Five minutes is the limit for a whole run or for reaching a given file; the waits end earlier
// when the event comes.
constexpr DWORD kRunTimeoutMs = 300000;

std::string Number(long nValue) {
  return std::to_string(nValue);
}

// The nine header lines of a report.
Names ReportHeader(const JobInputs& job, const char* pszQuickFilter, size_t nFiles) {
  // The lines are compared as a whole, so their order and tabs count. The quick filter is passed
  // separately because it must be given in the report's own form, such as "0.00"; the source
  // length is fixed, so every job must use the source of that length.
  return {"=== Morvane ===",
          "Zentor",
          "ComparisonWindowSize\t" + job.strWindowSize,
          std::string("QuickFilter\t") + pszQuickFilter,
          "SourceFileToCompare\t" + job.strSource,
          std::string("SourceFileToCompareLen\t") + Number(kSource),
          "DirectoryToCompare\t" + job.strDirectory,
          std::string("NumberOfFilesToCompare\t") + std::to_string(nFiles),
          kReportColumns};
}

ReportRow ParsedRow(const Names& lines, size_t nRow) {
  ReportRow row;
  const size_t nLine = 9 + nRow;
  if (nLine >= lines.size()) {
    // A missing row is recorded as a failure, and the caller goes on with a default row whose
    // checks then fail as well, instead of reading past the end.
    ADD_FAILURE() << "the report has no row " << nRow + 1;
    return row;
  }
  EXPECT_TRUE(ParseReportRow(lines[nLine], row)) << "row not in either form: " << lines[nLine];
  // The time taken differs from run to run, so only its sign can be checked.
  EXPECT_GE(row.nTimeMs, 0) << lines[nLine];
  return row;
}

// A target whose exact pass ran to its end, sharing one run of nShared bytes.
void ExpectSharedRun(const ReportRow& row, const std::string& strFile, long nLength, long nShared,
                     double dCc) {
  SCOPED_TRACE(strFile);
  EXPECT_TRUE(row.bFull);
  EXPECT_EQ(row.strFile, strFile);
  EXPECT_EQ(row.nLength, nLength);
  // Callers pass the shared bytes as a part of the source length: half of the source gives 0.5,
  // and a quarter gives 0.25 even where the target consists of nothing else.
  EXPECT_NEAR(row.dCc, dCc, 0.001) << row.strCc;
  EXPECT_GE(row.dQuick, 0.99) << row.strQuick;
  // With a single segment the longest, the shortest and the median are all nShared; the median is
  // written with one decimal, so 1000 becomes "1000.0".
  EXPECT_EQ(row.nSegments, 1u);
  EXPECT_EQ(row.nMaxSegment, static_cast<unsigned long>(nShared));
  EXPECT_EQ(row.nMinSegment, static_cast<unsigned long>(nShared));
  EXPECT_EQ(row.strMedianSegment, Number(nShared) + ".0");
  EXPECT_EQ(row.strMessage, "");
}

// A target without a finished exact pass.
void ExpectShortRow(const ReportRow& row, const std::string& strFile, long nLength,
                    const std::string& strMessage) {
  SCOPED_TRACE(strFile);
  // The correlation and quick values are left to the callers, which check them only where the
  // outcome is known in advance.
  EXPECT_FALSE(row.bFull);
  EXPECT_EQ(row.strFile, strFile);
  EXPECT_EQ(row.nLength, nLength);
  EXPECT_EQ(row.strMessage, strMessage);
}

// Every status text of a run belongs to it: the source while it is indexed,
// then the selected entries in their order.
void ExpectRunStatuses(const Names& statuses, const std::string& strSource,
                       const Names& selection) {
  bool bProcessing = false;
  long nLastIndex = 0;
  for (const std::string& strText : statuses) {
    const StatusText status = ParseStatusText(strText);
    if (status.kind == StatusText::Kind::kProcessing) {
      bProcessing = true;
      EXPECT_EQ(status.strSubject, strSource);
      // nLastIndex leaves 0 with the first comparison, so a "Processing" text seen after that is
      // out of order.
      EXPECT_EQ(nLastIndex, 0) << "\"" << strText << "\" after a comparison began";
      continue;
    }
    // A fatal failure leaves this helper only, and the calling test goes on. It has to stop here
    // because the checks below use the fields of a "Comparing" text.
    ASSERT_EQ(status.kind, StatusText::Kind::kComparing) << "status \"" << strText << "\"";
    EXPECT_EQ(status.nCount, static_cast<long>(selection.size())) << strText;
    // The status is sampled, so one entry may be seen several times and a quick one not at all:
    // indexes 1, 1, 3 pass, while 3, 2 fails.
    ASSERT_GE(status.nIndex, nLastIndex) << strText;
    ASSERT_LE(status.nIndex, static_cast<long>(selection.size())) << strText;
    // The status counts entries from 1, the selection from 0.
    EXPECT_EQ(status.strSubject, selection[static_cast<size_t>(status.nIndex - 1)]) << strText;
    nLastIndex = status.nIndex;
  }
  EXPECT_TRUE(bProcessing) << "\"Processing <source>\" was never seen";
  EXPECT_GT(nLastIndex, 0) << "no \"Comparing\" text was seen";
}

bool Seen(const Names& statuses, long nIndex, const std::string& strEntry) {
  for (const std::string& strText : statuses) {
    const StatusText status = ParseStatusText(strText);
    // Index and name must belong together. False means only that no sampled status showed the
    // entry, which a very short comparison could also cause.
    if (status.kind == StatusText::Kind::kComparing && status.nIndex == nIndex &&
        status.strSubject == strEntry) {
      return true;
    }
  }
  return false;
}

void ExpectRunEnded(const RunWatch& watch) {
  // Asked first, because an open message box also keeps the run from ending, and its text explains
  // more than a missed end would.
  ASSERT_EQ(watch.hMessageBox, nullptr)
      << "unexpected message box: " << MessageBoxText(watch.hMessageBox);
  ASSERT_TRUE(watch.bEnded) << "the run did not end";
  // Without at least one look at the running window, an empty list of wrong states would prove
  // nothing.
  EXPECT_GT(watch.nRunningLooks, 0) << "the running window was never seen";
  // Each wrong state becomes a failure of its own, so one report lists them together.
  for (const std::string& strWrong : watch.wrongStates) {
    ADD_FAILURE() << "during the run: " << strWrong;
  }
}

}  // namespace

TEST_F(ZentorWindowTest, FirstStartIsIdleWithDefaultSettings) {
  ExpectIdle("at start");
  EXPECT_EQ(m_program.Text(IDC_DIRECTORY), "");
  EXPECT_EQ(m_program.Text(IDC_SOURCE_FILE), "");
  EXPECT_EQ(m_program.Text(IDC_FILTER), "*.*");
  EXPECT_EQ(m_program.Text(IDC_WINDOW_SIZE), "1000");
  EXPECT_EQ(m_program.Text(IDC_QUICK_FILTER), "0");
  EXPECT_FALSE(m_program.IsChecked(IDC_SUB_FOLDERS));
  EXPECT_EQ(m_program.Text(IDC_STATUS), "");
  // One second after the window opens the loaded values are written back.
  JobInputs defaults;
  defaults.strFilter = "*.*";
  defaults.strWindowSize = "1000";
  // Polled, since the file is written some time after the controls have their values.
  EXPECT_TRUE(WaitForSettings(ExpectedSettings(defaults), 20000))
      << "settings file " << SettingsPath() << " holds:\n"
      << testing::PrintToString(SettingsLines());
}

TEST_F(ZentorWindowTest, ListFollowsDirectoryFilterAndSubFolders) {
  // Begins from a known list, so that the changes below can be put down to the filter and the
  // check box.
  EnterJob(BaseJob(), kFlatList);
  ASSERT_TRUE(m_program.SetText(IDC_FILTER, "*.txt"));
  EXPECT_TRUE(WaitForList({"notes.txt"}, 20000))
      << testing::PrintToString(m_program.ListItems(IDC_FILE_LIST));
  // The list held only "notes.txt" until now, so a match cannot be the earlier list still standing
  // there.
  ASSERT_TRUE(m_program.SetText(IDC_FILTER, "*.bin"));
  EXPECT_TRUE(WaitForList(kFlatList, 20000));

  m_program.PostClick(IDC_SUB_FOLDERS);
  EXPECT_TRUE(WaitForList(kTreeList, 20000))
      << testing::PrintToString(m_program.ListItems(IDC_FILE_LIST));
  EXPECT_TRUE(m_program.IsChecked(IDC_SUB_FOLDERS));
  // A second click clears the box again, and the nested file must leave the list with it.
  m_program.PostClick(IDC_SUB_FOLDERS);
  EXPECT_TRUE(WaitForList(kFlatList, 20000))
      << testing::PrintToString(m_program.ListItems(IDC_FILE_LIST));
}

TEST_F(ZentorWindowTest, RunComparesTheSelectionAndHandsTheReportOn) {
  // The file has to exist while the list is built, or it could not be selected; it is deleted just
  // before the run.
  ASSERT_TRUE(WriteWholeFile(TargetPath("gone.bin"), SmallRandomBytes()));
  JobInputs job = BaseJob();
  job.bSubFolders = true;
  // A filter above 0 is needed for "unrelated.bin" to be ruled out further down.
  job.strQuickFilter = "0.10";
  EnterJob(job, {"big.bin", "gone.bin", "identical.bin", "shared.bin", "sub\\nested.bin",
                 "unrelated.bin"});
  // "big.bin" is listed but left out, so the report must follow the selection and not the whole
  // list. The report rows read below count from the first entry here.
  const Names selection = {"gone.bin", "identical.bin", "shared.bin", "sub\\nested.bin",
                           "unrelated.bin"};
  ASSERT_TRUE(m_program.SelectListItems(IDC_FILE_LIST, selection));
  // A listed file that is gone by the time of the run gets its row all the same.
  ASSERT_TRUE(DeleteFileA(TargetPath("gone.bin").c_str()));

  // The same selection is handed to the start, to the check of the status texts and to the report
  // header.
  StartRun(selection);
  const RunWatch watch = WatchRun(kRunTimeoutMs);
  ExpectRunEnded(watch);
  ExpectRunStatuses(watch.statuses, job.strSource, selection);
  EXPECT_EQ(m_program.Text(IDC_STATUS), "");
  ExpectIdle("after the run");

  const std::string strReport = TheReport();
  ASSERT_FALSE(strReport.empty());
  const Names lines = ReportLines(strReport);
  // Nine header lines and five rows, 14 in all: the missing file takes a row like the others.
  ASSERT_EQ(lines.size(), 9 + selection.size()) << testing::PrintToString(lines);
  EXPECT_EQ(Names(lines.begin(), lines.begin() + 9), ReportHeader(job, "0.10", selection.size()));

  const ReportRow gone = ParsedRow(lines, 0);
  // The length is 0 because the file could not be opened. The correlation of -1.0000 appears again
  // for "unrelated.bin", the other target here without a finished exact pass.
  ExpectShortRow(gone, "gone.bin", 0, "Unable to open file: " + TargetPath("gone.bin"));
  EXPECT_EQ(gone.strCc, "-1.0000");
  EXPECT_EQ(gone.strQuick, "1.0000");

  const ReportRow identical = ParsedRow(lines, 1);
  ExpectSharedRun(identical, "identical.bin", kSource, kSource, 1.0);
  // The helper allows a difference of 0.001; for identical content the printed values must be
  // exact.
  EXPECT_EQ(identical.strCc, "1.0000");
  EXPECT_EQ(identical.strQuick, "1.0000");
  ExpectSharedRun(ParsedRow(lines, 2), "shared.bin", kSource, kSource / 2, 0.5);
  // The whole nested file is found in the source, but it is only a quarter as long, hence 0.25.
  ExpectSharedRun(ParsedRow(lines, 3), "sub\\nested.bin", kSource / 4, kSource / 4, 0.25);

  // No window sum of the source occurs in it, so the quick filter rules it out.
  const ReportRow unrelated = ParsedRow(lines, 4);
  // Being ruled out is no error, so the message stays empty; the quick value of 0.0000, below the
  // filter of 0.10, is what marks the row.
  ExpectShortRow(unrelated, "unrelated.bin", kSource, "");
  EXPECT_EQ(unrelated.strCc, "-1.0000");
  EXPECT_EQ(unrelated.strQuick, "0.0000");

  // Comparing the whole list also shows that the report was opened once and nothing else was.
  EXPECT_EQ(RecordedOpenings(1, 20000), Names{strReport})
      << "the report was not handed to the program registered for .xls";
  EXPECT_TRUE(WaitForSettings(ExpectedSettings(job), 20000))
      << testing::PrintToString(SettingsLines());
}

TEST_F(ZentorWindowTest, SkipAbandonsOnlyTheCurrentFile) {
  const JobInputs job = BaseJob();
  EnterJob(job, kFlatList);
  const Names selection = {"big.bin", "identical.bin"};
  StartRun(selection);
  // Skip acts on the current file, so the click has to wait until "big.bin" is being compared;
  // sent earlier, it would meet the indexing of the source.
  ASSERT_TRUE(WaitForComparing(1, "big.bin", kRunTimeoutMs)) << m_program.Text(IDC_STATUS);
  EXPECT_EQ(StateMismatches(true), "");
  const bool bShot = TakeScreenshot(Options().strHandshake, "zentor-e2e-running");
  // With no handshake set, a missing screenshot is accepted; otherwise it counts as a failure.
  EXPECT_TRUE(bShot || Options().strHandshake.empty()) << "no screenshot was taken";

  m_program.PostClick(IDC_SKIP);
  const RunWatch watch = WatchRun(kRunTimeoutMs);
  ExpectRunEnded(watch);
  EXPECT_TRUE(Seen(watch.statuses, 2, "identical.bin")) << "the run did not go on after Skip";
  ExpectIdle("after the run");

  const std::string strReport = TheReport();
  ASSERT_FALSE(strReport.empty());
  const Names lines = ReportLines(strReport);
  // Nine header lines and two rows: the skipped file still gets its row.
  ASSERT_EQ(lines.size(), 11u) << testing::PrintToString(lines);
  EXPECT_EQ(Names(lines.begin(), lines.begin() + 9), ReportHeader(job, "0.00", 2));
  ExpectShortRow(ParsedRow(lines, 0), "big.bin", static_cast<long>(kBigLength), "File skipped.");
  const ReportRow identical = ParsedRow(lines, 1);
  // A full result for the next file shows that the skip did not carry over to it.
  ExpectSharedRun(identical, "identical.bin", kSource, kSource, 1.0);
  EXPECT_EQ(identical.strCc, "1.0000");
  EXPECT_EQ(RecordedOpenings(1, 20000), Names{strReport});
}

TEST_F(ZentorWindowTest, StopEndsTheRunWithAMessage) {
  const JobInputs job = BaseJob();
  EnterJob(job, kFlatList);
  StartRun({"big.bin", "identical.bin"});
  ASSERT_TRUE(WaitForComparing(1, "big.bin", kRunTimeoutMs)) << m_program.Text(IDC_STATUS);

  m_program.PostClick(IDC_STOP);
  const RunWatch watch = WatchRun(kRunTimeoutMs);
  // A message box ends this watch before the run has ended, so the test can examine the program
  // while the box is open; the rest is watched further down.
  ASSERT_NE(watch.hMessageBox, nullptr) << "no message box after Stop";
  EXPECT_EQ(MessageBoxText(watch.hMessageBox), "Stop requested.");
  EXPECT_EQ(GetWindow(watch.hMessageBox, GW_OWNER), m_program.Window());
  // The index and name of the second entry must not turn up in any status seen since the click.
  EXPECT_FALSE(Seen(watch.statuses, 2, "identical.bin")) << "the run went on after Stop";
  // The inputs come back only once the message has been seen.
  EXPECT_FALSE(m_program.IsEnabled(IDC_RUN));
  TakeScreenshot(Options().strHandshake, "zentor-e2e-stop-message");

  // The report was closed and handed on before the message appeared.
  const std::string strReport = TheReport();
  ASSERT_FALSE(strReport.empty());
  const Names lines = ReportLines(strReport);
  // Only the file that was stopped has a row, 9 + 1 lines, while the header still gives the 2
  // files selected.
  ASSERT_EQ(lines.size(), 10u) << testing::PrintToString(lines);
  EXPECT_EQ(Names(lines.begin(), lines.begin() + 9), ReportHeader(job, "0.00", 2));
  ExpectShortRow(ParsedRow(lines, 0), "big.bin", static_cast<long>(kBigLength), "Stop requested.");
  EXPECT_EQ(RecordedOpenings(1, 20000), Names{strReport});

  // The run finishes only after the box is closed, so a second watch has to follow it to its end
  // and make sure that no other box comes up.
  ASSERT_TRUE(CloseMessageBox(watch.hMessageBox));
  const RunWatch rest = WatchRun(30000);
  EXPECT_EQ(rest.hMessageBox, nullptr) << MessageBoxText(rest.hMessageBox);
  EXPECT_TRUE(rest.bEnded);
  EXPECT_EQ(m_program.Text(IDC_STATUS), "");
  ExpectIdle("after the message");
}

TEST_F(ZentorWindowTest, RefusesNumbersOutOfRange) {
  constexpr const char* kWindowMessage =
      "Comparison window size must be between 16 and 65535 bytes";
  constexpr const char* kQuickMessage = "Quick filter must be between 0 and 1";
  constexpr const char* kNoSelection = "You must select at least one file to process.";
  struct Case {
    const char* pszWindowSize;
    const char* pszQuickFilter;
    bool bSelect;
    const char* pszMessage;
  };
  // 15 and 65536 lie just outside the limits, and 16 is shown to be accepted because those cases
  // get as far as the next check. The pair "15" and "1.5" breaks both rules and must name the
  // window size, so that is checked first. The last case has valid numbers and fails on the
  // selection alone.
  const Case cases[] = {
      {"15", "0", true, kWindowMessage},   {"65536", "0", true, kWindowMessage},
      {"-5", "0", true, kWindowMessage},   {"16", "1.5", true, kQuickMessage},
      {"16", "-0.1", true, kQuickMessage}, {"15", "1.5", true, kWindowMessage},
      {"16", "0", false, kNoSelection},
  };
  EnterJob(BaseJob(), kFlatList);
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string("window size ") + test.pszWindowSize + ", quick filter " +
                 test.pszQuickFilter + (test.bSelect ? "" : ", nothing selected"));
    ASSERT_TRUE(m_program.SetText(IDC_WINDOW_SIZE, test.pszWindowSize));
    ASSERT_TRUE(m_program.SetText(IDC_QUICK_FILTER, test.pszQuickFilter));
    const Names selection = test.bSelect ? Names{"identical.bin"} : Names{};
    // An empty selection has to be set too, since the file selected for the case before would
    // otherwise still be selected.
    ASSERT_TRUE(m_program.SelectListItems(IDC_FILE_LIST, selection));
    // Posted: the handler shows the message box before it returns.
    m_program.PostClick(IDC_RUN);
    const HWND hBox = WaitForMessageBox(30000);
    ASSERT_NE(hBox, nullptr) << "no message box";
    EXPECT_EQ(MessageBoxText(hBox), test.pszMessage);
    EXPECT_EQ(GetWindow(hBox, GW_OWNER), m_program.Window());
    ASSERT_TRUE(CloseMessageBox(hBox));
    ExpectIdle("after the message");
    EXPECT_TRUE(WaitUntil([&] { return m_program.Text(IDC_STATUS).empty(); }, 5000));
    // A refused run must not leave even an empty report in the temporary folder.
    EXPECT_EQ(FindFileNames(TempFolder() + "*.Zentor.txt"), Names{}) << "a report was made";
  }
}

TEST_F(ZentorWindowTest, SettingsSurviveARestart) {
  JobInputs job = BaseJob();
  job.bSubFolders = true;
  // Neither number is the default of 1000 or 0, so values seen after the restart must come from
  // the settings file.
  job.strWindowSize = "32";
  job.strQuickFilter = "0.99";
  EnterJob(job, kTreeList);
  // The save caused by the inputs has to be over before the quick filter changes. Were it still
  // pending, it could store the new value, and the test would no longer show that closing does so.
  ASSERT_TRUE(WaitForSettings(ExpectedSettings(job), 20000))
      << testing::PrintToString(SettingsLines());
  // A new quick filter schedules no save; closing the window stores it.
  ASSERT_TRUE(m_program.SetText(IDC_QUICK_FILTER, "0.95"));
  job.strQuickFilter = "0.95";
  const ProgramEnd end = CloseProgram(30000);
  ASSERT_TRUE(end.bEnded);
  EXPECT_EQ(end.dwExitCode, 0u);
  // Read once without waiting: the program has ended, so nothing more will be written.
  EXPECT_EQ(SettingsLines(), ExpectedSettings(job));

  StartProgram();
  // These checks need no polling, so the fields must already be filled when StartProgram returns.
  EXPECT_EQ(m_program.Text(IDC_DIRECTORY), job.strDirectory);
  EXPECT_EQ(m_program.Text(IDC_SOURCE_FILE), job.strSource);
  EXPECT_EQ(m_program.Text(IDC_FILTER), job.strFilter);
  EXPECT_TRUE(m_program.IsChecked(IDC_SUB_FOLDERS));
  EXPECT_EQ(m_program.Text(IDC_WINDOW_SIZE), "32");
  EXPECT_EQ(m_program.Text(IDC_QUICK_FILTER), "0.95");
  // The list is built from the stored settings without any user action.
  EXPECT_TRUE(WaitForList(kTreeList, 20000))
      << testing::PrintToString(m_program.ListItems(IDC_FILE_LIST));
}

TEST_F(ZentorWindowTest, ClosingDuringARunEndsTheProgramCleanly) {
  EnterJob(BaseJob(), kFlatList);
  StartRun({"big.bin"});
  // The window must be closed in the middle of a comparison; before that, the test would not cover
  // a run that is busy with a file.
  ASSERT_TRUE(WaitForComparing(1, "big.bin", kRunTimeoutMs)) << m_program.Text(IDC_STATUS);

  const ProgramEnd end = CloseProgram(30000);
  ASSERT_TRUE(end.bEnded) << "still running 30 s after its close box was pressed";
  // A window that disappears is not enough: a crash would end the program too, but with another
  // code.
  EXPECT_EQ(end.dwExitCode, 0u);
  // The stopped run may tell that it was stopped; nothing else may appear.
  for (const std::string& strText : end.messageBoxes) {
    EXPECT_EQ(strText, "Stop requested.");
  }
  // Having no message box at all passes the loop above as well, so the output tells which of the
  // permitted endings took place.
  std::printf("  the program ended with code %lu; %zu message box(es) on the way\n",
              static_cast<unsigned long>(end.dwExitCode), end.messageBoxes.size());
}
