// The command line's run host: the progress line on a terminal, messages that
// clear it first, rows kept in order, the report path, and nothing written
// but messages when standard error is not a terminal.
#include "cli/terminal_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "engine/exact_pass.h"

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

// Plays the status texts of a short run into the host.
void PlayRun(CTerminalHost& host) {
  CStatusLine& status = *host.GetStatusLine();
  status.SetText("Processing src.bin");
  status.SetText("Comparing 1 of 2 (a.txt) ");
  ShowExactPassProgress(status, 50.0, 0.25);
  BatchRow row;
  row.strFile = "a.txt";
  host.RowWritten(0, 2, row);
  status.SetText("Comparing 2 of 2 (bb.txt) ");
  row.strFile = "bb.txt";
  host.RowWritten(1, 2, row);
  host.ShowMessage("Stop requested.");
  status.SetText("");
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
  EXPECT_EQ(host.GetStatusLine()->GetText(), "");
}

TEST(TerminalHost, KeepsTheStatusTextForTheEngine) {
  CapturedStream err;
  CTerminalHost host(err.File(), false, 0, false);
  CStatusLine& status = *host.GetStatusLine();
  status.SetText("Comparing 1 of 1 (a) ");
  ShowExactPassProgress(status, 10.0, 0.5);
  ShowExactPassProgress(status, 20.0, 0.5);
  EXPECT_EQ(status.GetText(), "Comparing 1 of 1 (a)  : 20% complete, cc=0.50000");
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
