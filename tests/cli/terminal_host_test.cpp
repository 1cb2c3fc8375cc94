// The command line's run host: the progress line on a terminal, messages that
// clear it first, rows kept in order, the report path, and nothing written
// but messages when standard error is not a terminal.
#include "cli/terminal_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/batch/row_with_message.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor::cli::CTerminalHost;

// Everything written to a temporary stream.
class CapturedStream {
 public:
  CapturedStream() : m_pFile(std::tmpfile()) {}
  ~CapturedStream() {
    if (m_pFile != nullptr) std::fclose(m_pFile);
  }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* File() const { return m_pFile; }
  std::string Text() const {
    std::fflush(m_pFile);
    std::rewind(m_pFile);
    std::string strText;
    int c = 0;
    while ((c = std::fgetc(m_pFile)) != EOF) strText += static_cast<char>(c);
    return strText;
  }

 private:
  std::FILE* m_pFile;
};

std::string Blanks(std::size_t nCount) {
  return std::string(nCount, ' ');
}

// The elapsed time shown as 0:00, should the test have taken a few seconds.
std::string WithoutElapsedTime(const std::string& strText) {
  return std::regex_replace(strText, std::regex("  0:0[0-9]  "), "  0:00  ");
}

RunProgress Target(long nTarget, long nTargets, const char* pszName) {
  return RunProgress::Target(pszName, nTarget, nTargets);
}

RunProgress Walking(RunProgress progress, std::uint64_t nDone, std::uint64_t nTotal) {
  progress.bWork = true;
  progress.work = {WorkStage::kWalking, nDone, nTotal, 0.25};
  return progress;
}

// Plays the progress of a short run into the host.
void PlayRun(CTerminalHost& host) {
  host.ShowProgress(RunProgress::Source("src.bin"));
  host.ShowProgress(Target(0, 2, "a.txt"));
  host.ShowProgress(Walking(Target(0, 2, "a.txt"), 50, 100));
  BatchRow row;
  row.strFile = "a.txt";
  host.RowWritten(0, 2, row);
  host.ShowProgress(Target(1, 2, "bb.txt"));
  row.strFile = "bb.txt";
  host.RowWritten(1, 2, row);
  host.ShowMessage("Stop requested.");
  host.ShowProgress(RunProgress{});
  host.RunFinished();
}

TEST(TerminalHost, RewritesTheProgressLineInPlaceAndClearsIt) {
  CapturedStream err;
  CTerminalHost host(err.File(), true, 80, false);
  PlayRun(host);
  // Blanks cover what is left of the longest line shown, and the line is
  // cleared before the message.
  const std::string strExpected =
      "\rReading source  0:00  src.bin"  // 29 characters
      "\r[1/2]        0:00  a.txt" +
      Blanks(5) + "\r[1/2]   50%  0:00  a.txt" + Blanks(5) + "\r[2/2]        0:00  bb.txt" +
      Blanks(4) + "\r" + Blanks(29) + "\r" + "zentor: Stop requested.\n";
  EXPECT_EQ(WithoutElapsedTime(err.Text()), strExpected);
  ASSERT_EQ(host.Rows().size(), 2u);
  EXPECT_EQ(host.Rows()[0].strFile, "a.txt");
  EXPECT_EQ(host.Rows()[1].strFile, "bb.txt");
}

TEST(TerminalHost, WithoutATerminalOnlyMessagesAreWritten) {
  CapturedStream err;
  CTerminalHost host(err.File(), false, 0, false);
  PlayRun(host);
  EXPECT_EQ(err.Text(), "zentor: Stop requested.\n");
}

// Each failed target gets its line as its row arrives, the progress line
// cleared first; other rows say nothing.
TEST(TerminalHost, AFailedTargetIsToldAtOnce) {
  CapturedStream err;
  CTerminalHost host(err.File(), true, 80, false);
  BatchRow row;
  row.strFile = "a.txt";
  host.ShowProgress(Target(0, 3, "a.txt"));
  host.RowWritten(0, 3, row);
  row.strFile = "b.txt";
  row.status = RowStatus::kFailed;
  zentor_test::SetMessage(row, "Unable to open file: dir/b.txt");
  row.strSystemReason = "Permission denied";
  host.ShowProgress(Target(1, 3, "b.txt"));
  host.RowWritten(1, 3, row);
  row.strFile = "c.txt";
  row.status = RowStatus::kStopped;
  zentor_test::SetMessage(row, "Stop requested.");
  host.RowWritten(2, 3, row);
  host.RunFinished();
  const std::string strExpected = "\r[1/3]        0:00  a.txt\r[2/3]        0:00  b.txt\r" +
                                  Blanks(24) + "\rzentor: cannot open b.txt: Permission denied\n";
  EXPECT_EQ(WithoutElapsedTime(err.Text()), strExpected);
  EXPECT_EQ(host.Rows().size(), 3u);
}

TEST(TerminalHost, RemembersTheReportAndOpensItOnlyWhenAsked) {
  CapturedStream err;
  CTerminalHost host(err.File(), false, 0, false);
  EXPECT_EQ(host.ReportPath(), "");
  host.ReportCreated("/tmp/r.txt");
  EXPECT_EQ(host.ReportPath(), "/tmp/r.txt");
  host.OpenReport("/tmp/r.txt");  // without --open: nothing happens, nothing is said
  EXPECT_EQ(err.Text(), "");
}

}  // namespace
