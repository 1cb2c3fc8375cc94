// The command line's conventions that need POSIX: a SOURCE read from a named
// or anonymous pipe, and a table that fits the terminal it is written to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/conventions_fixture.h"

namespace {

namespace fs = std::filesystem;
using zentor_test::CProgram;
using zentor_test::Lines;
using zentor_test::ProgramRun;
using zentor_test::ReadFile;
using zentor_test::Split;
using zentor_test::Words;
using zentor_test::WriteFile;
using zentor_test::ZentorProgramTest;

using zentor_test::HeaderField;
using zentor_test::ReportRows;
using zentor_test::ZentorConventionsTest;

// A named pipe, or an anonymous one that a program gets as its standard
// input (as from a shell's "|"), that a thread fills with bytes and closes.
// The named pipe is written once the program opens it for reading; the wait
// for that reader gives up after a generous time.
class CPipeFeed {
 public:
  // A named pipe at strPath.
  CPipeFeed(const std::string& strPath, std::string strBytes) : m_strPath(strPath) {
    EXPECT_EQ(mkfifo(strPath.c_str(), 0600), 0);
    m_thread = std::thread([this, strBytes = std::move(strBytes)] {
      const int nFile = OpenWriter();
      if (nFile >= 0) WriteAll(nFile, strBytes);
    });
  }
  // An anonymous pipe; InputPath names its reading end for the program.
  explicit CPipeFeed(std::string strBytes) {
    int anEnds[2] = {-1, -1};
    EXPECT_EQ(pipe(anEnds), 0);
    fcntl(anEnds[1], F_SETFD, FD_CLOEXEC);  // only the reading end goes to the program
    m_nReadEnd = anEnds[0];
    m_strPath = "/dev/fd/" + std::to_string(m_nReadEnd);
    m_thread = std::thread(
        [nFile = anEnds[1], strBytes = std::move(strBytes)] { WriteAll(nFile, strBytes); });
  }
  ~CPipeFeed() {
    CloseReadEnd();
    m_thread.join();
  }
  CPipeFeed(const CPipeFeed&) = delete;
  CPipeFeed& operator=(const CPipeFeed&) = delete;

  const std::string& InputPath() const { return m_strPath; }
  // Once the program has its copy, the test's own reading end must go, or
  // the writer could wait for a reader that is not there.
  void CloseReadEnd() {
    if (m_nReadEnd >= 0) close(m_nReadEnd);
    m_nReadEnd = -1;
  }

 private:
  int OpenWriter() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int nFile = -1;
    while ((nFile = open(m_strPath.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    fcntl(nFile, F_SETFL, fcntl(nFile, F_GETFL) & ~O_NONBLOCK);
    return nFile;
  }

  static void WriteAll(int nFile, const std::string& strBytes) {
    std::size_t nDone = 0;
    while (nDone < strBytes.size()) {
      const ssize_t nWritten = write(nFile, strBytes.data() + nDone, strBytes.size() - nDone);
      if (nWritten <= 0) break;
      nDone += static_cast<std::size_t>(nWritten);
    }
    close(nFile);
  }

  std::string m_strPath;
  int m_nReadEnd = -1;
  std::thread m_thread;
};

// A source that is a pipe, named as such or as /dev/stdin on a pipe from
// another program (`cat f | zentor /dev/stdin DIR`), is read whole before the
// run; so is SOURCE "-" on such a pipe.
TEST_F(ZentorConventionsTest, SourceFromAPipe) {
  const std::string strFifo = m_folder / "pipe";
  const std::string strOutput = m_folder / "r.txt";
  const std::string strBytes = ReadFile(m_strSource);
  for (const std::string& strSource : {strFifo, std::string("/dev/stdin"), std::string("-")}) {
    SCOPED_TRACE(strSource);
    ProgramRun run;
    {
      const bool bNamed = strSource == strFifo;
      std::optional<CPipeFeed> feed;
      if (bNamed) {
        feed.emplace(strFifo, strBytes);
      } else {
        feed.emplace(strBytes);
      }
      CProgram program;
      ASSERT_TRUE(Start(program, {"-w", "64", "-o", strOutput, strSource, m_strDirectory},
                        bNamed ? "" : feed->InputPath()));
      feed->CloseReadEnd();
      ASSERT_TRUE(program.Wait(zentor_test::kTimeout, run.end));
      Collect(run);
    }
    ASSERT_EQ(run.end.nExitStatus, 0) << run.strErr;
    const std::vector<std::string> report = Lines(ReadFile(strOutput));
    EXPECT_EQ(HeaderField(report, "SourceFileToCompare"), strSource);
    EXPECT_EQ(HeaderField(report, "SourceFileToCompareLen"), std::to_string(kSourceLength));
    const auto rows = ReportRows(report);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], "copy.bin");
    EXPECT_EQ(rows[0][2], "1.0000");
  }
}

// A pseudo-terminal of a given width as the program's standard output; its
// output is read while the program runs, so that a full buffer never stalls it.
class CPseudoTerminal {
 public:
  explicit CPseudoTerminal(unsigned short nColumns) {
    m_nMaster = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(m_nMaster, 0);
    EXPECT_EQ(grantpt(m_nMaster), 0);
    EXPECT_EQ(unlockpt(m_nMaster), 0);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = nColumns;
    EXPECT_EQ(ioctl(m_nMaster, TIOCSWINSZ, &size), 0);
    const char* pszName = ptsname(m_nMaster);
    m_strSlave = pszName != nullptr ? pszName : "";
    // Held open so that the output stays readable after the program ends.
    m_nSlave = open(m_strSlave.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    tcgetattr(m_nSlave, &settings);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // line ends as written
    tcsetattr(m_nSlave, TCSANOW, &settings);
  }
  ~CPseudoTerminal() {
    if (m_nSlave >= 0) close(m_nSlave);
    if (m_nMaster >= 0) close(m_nMaster);
  }
  CPseudoTerminal(const CPseudoTerminal&) = delete;
  CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

  const std::string& Path() const { return m_strSlave; }

  // Reads what is there now.
  void Drain() {
    fcntl(m_nMaster, F_SETFL, fcntl(m_nMaster, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    ssize_t nRead = 0;
    while ((nRead = read(m_nMaster, buffer, sizeof buffer)) > 0) {
      m_strText.append(buffer, static_cast<std::size_t>(nRead));
    }
  }
  const std::string& Text() const { return m_strText; }

 private:
  int m_nMaster = -1;
  int m_nSlave = -1;
  std::string m_strSlave;
  std::string m_strText;
};

// On a terminal the table fits its width; piped, it has every column.
TEST_F(ZentorConventionsTest, TableFitsTheTerminal) {
  const std::string strLong = "a name long enough to need more room than is left.bin";
  WriteFile(Target(strLong), ReadFile(Target("part.bin")));
  const std::string strOutput = m_folder / "r.txt";
  const std::vector<std::string> arguments = {"-w",      "64",        "-o",
                                              strOutput, m_strSource, m_strDirectory};
  const ProgramRun piped = Run(arguments);
  ASSERT_EQ(piped.end.nExitStatus, 0);
  const std::vector<std::string> pipedLines = Lines(piped.strOut, false);
  ASSERT_EQ(pipedLines.size(), 7u);
  EXPECT_EQ(Words(pipedLines[1]).size(), 12u) << "every column when piped";
  EXPECT_GT(pipedLines[2].size(), 100u);

  struct WidthCase {
    unsigned short nColumns;
    std::vector<std::string> header;
  };
  const WidthCase cases[] = {
      {120, {"File", "cc", "src_shared", "tgt_shared", "cc_quick", "msg"}},
      {80, {"File", "cc", "src_shared", "tgt_shared", "cc_quick", "msg"}},
      {200, Words(pipedLines[1])},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.nColumns);
    CPseudoTerminal terminal(c.nColumns);
    CProgram program;
    std::vector<std::string> command = {zentor_test::ProgramPath()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ASSERT_TRUE(program.Start(command, terminal.Path(), m_folder / "err.txt"));
    zentor_test::ProgramEnd end;
    const auto deadline = std::chrono::steady_clock::now() + zentor_test::kTimeout;
    while (!program.Wait(std::chrono::seconds(0), end)) {
      terminal.Drain();
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    terminal.Drain();
    ASSERT_EQ(end.nExitStatus, 0);
    const std::vector<std::string> lines = Lines(terminal.Text(), false);
    ASSERT_EQ(lines.size(), 7u) << terminal.Text();
    EXPECT_EQ(lines[0], strOutput);
    EXPECT_EQ(Words(lines[1]), c.header);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), c.nColumns) << lines[i];
    }
  }
}

}  // namespace
