// The zentor program as a user of other command-line tools tries it first:
// two files, SOURCE on standard input, outputs to standard output, short
// options, --quiet and --no-report, one comparison per file whatever its
// names, and the table on a narrow terminal. Each case runs the built program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/zentor_program_fixture.h"

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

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

// The report's header field of that name, and the report's rows (after its
// nine header lines) as fields.
std::string HeaderField(const std::vector<std::string>& report, const std::string& strName) {
  for (std::size_t i = 0; i < report.size() && i < 9; ++i) {
    const std::vector<std::string> fields = Split(report[i], '\t');
    if (fields[0] == strName && fields.size() > 1) return fields[1];
  }
  return "(none)";
}

std::vector<std::vector<std::string>> ReportRows(const std::vector<std::string>& report) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 9; i < report.size(); ++i) rows.push_back(Split(report[i], '\t'));
  return rows;
}

class ZentorConventionsTest : public ZentorProgramTest {
 protected:
  struct Case {
    const char* pszWhat;
    std::vector<std::string> arguments;
    std::string strInput;  // standard input's bytes; empty: none
    int nExitStatus;
    std::function<void(const ProgramRun&)> check;
  };

  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.pszWhat);
      for (const std::string& strFile : ReportFiles()) fs::remove(strFile);
      std::string strInPath;
      if (!c.strInput.empty()) {
        strInPath = m_folder / "input.bin";
        WriteFile(strInPath, c.strInput);
      }
      const ProgramRun run = Run(c.arguments, strInPath);
      ASSERT_TRUE(run.end.bExited);
      EXPECT_EQ(run.end.nExitStatus, c.nExitStatus) << run.strErr;
      c.check(run);
    }
  }

  // The one report the run left in the report folder, as lines.
  std::vector<std::string> OnlyReport() {
    const std::vector<std::string> files = ReportFiles();
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::vector<std::string>{} : Lines(ReadFile(files[0]));
  }

  std::string Target(const std::string& strName) const {
    return (fs::path(m_strDirectory) / strName).string();
  }
};

TEST_F(ZentorConventionsTest, TwoFilesAndStandardStreams) {
  const std::string strSourceBytes = ReadFile(m_strSource);
  const std::string strCopy = Target("copy.bin");
  const std::string strPart = Target("part.bin");
  const std::string strHint = "Try 'zentor --help'.\n";
  const std::vector<Case> cases = {
      {"two files: one target, named as given, no directory in the report",
       {"--window", "64", m_strSource, strPart},
       "",
       0,
       [&](const ProgramRun& run) {
         const std::vector<std::string> report = OnlyReport();
         EXPECT_EQ(HeaderField(report, "DirectoryToCompare"), "");
         EXPECT_EQ(HeaderField(report, "NumberOfFilesToCompare"), "1");
         ASSERT_EQ(ReportRows(report).size(), 1u);
         EXPECT_EQ(ReportRows(report)[0][0], strPart);
         EXPECT_EQ(ReportRows(report)[0][2], "0.4995");
         const std::vector<std::string> lines = Lines(run.strOut, false);
         ASSERT_EQ(lines.size(), 3u) << run.strOut;
         EXPECT_EQ(Words(lines[2])[0], strPart);
       }},
      {"a TARGET file takes no filter",
       {"--filter", "*.bin", m_strSource, strPart},
       "",
       2,
       [&](const ProgramRun& run) {
         EXPECT_EQ(run.strErr,
                   "zentor: option '--filter' does not apply when TARGET is a file\n" + strHint);
         EXPECT_TRUE(ReportFiles().empty());
       }},
      {"SOURCE - is standard input, read whole",
       {"-", m_strDirectory},
       strSourceBytes,
       0,
       [&](const ProgramRun&) {
         const std::vector<std::string> report = OnlyReport();
         EXPECT_EQ(HeaderField(report, "SourceFileToCompare"), "-");
         EXPECT_EQ(HeaderField(report, "SourceFileToCompareLen"),
                   std::to_string(strSourceBytes.size()));
         const auto rows = ReportRows(report);
         ASSERT_EQ(rows.size(), 4u);
         EXPECT_EQ(rows[0][0], "copy.bin");
         EXPECT_EQ(rows[0][2], "1.0000");
       }},
      {"SOURCE - with no input is too short",
       {"-", m_strDirectory},
       "",
       1,
       [&](const ProgramRun& run) {
         EXPECT_EQ(run.strErr,
                   "zentor: Comparison window size is too big for the selected file: -\n");
         EXPECT_TRUE(ReportFiles().empty());
       }},
      {"--output - writes the report to standard output and nothing else",
       {"--output", "-", m_strSource, strCopy},
       "",
       0,
       [&](const ProgramRun& run) {
         EXPECT_TRUE(ReportFiles().empty());
         EXPECT_FALSE(fs::exists("-"));
         const std::vector<std::string> lines = Lines(run.strOut, false);
         ASSERT_EQ(lines.size(), 10u) << run.strOut;
         EXPECT_EQ(lines[0], "=== Morvane ===");
         EXPECT_EQ(Split(lines[9], '\t')[2], "1.0000");
         EXPECT_EQ(run.strErr, "1 target: 1 compared\n") << "the summary alone";
       }},
      {"--segments - writes the runs to standard output; the report's path goes to standard error",
       {"-w", "64", "--segments", "-", m_strSource, strPart},
       "",
       0,
       [&](const ProgramRun& run) {
         const std::vector<std::string> lines = Lines(run.strOut, false);
         ASSERT_EQ(lines.size(), 2u) << run.strOut;
         EXPECT_EQ(lines[0], "File\tsource_offset\ttarget_offset\tlength");
         EXPECT_EQ(lines[1], strPart + "\t0\t0\t" + std::to_string(kSourceLength / 2));
         const std::vector<std::string> files = ReportFiles();
         ASSERT_EQ(files.size(), 1u);
         EXPECT_EQ(run.strErr, "Report: " + files[0] + "\n1 target: 1 compared\n");
       }},
      {"--html - writes the page to standard output",
       {"--html", "-", "--no-report", m_strSource, strCopy},
       "",
       0,
       [&](const ProgramRun& run) {
         EXPECT_EQ(run.strOut.rfind("<!DOCTYPE html>", 0), 0u) << run.strOut.substr(0, 80);
         EXPECT_TRUE(ReportFiles().empty());
       }},
      {"two outputs cannot share standard output",
       {"-o", "-", "--json", m_strSource, strCopy},
       "",
       2,
       [&](const ProgramRun& run) {
         EXPECT_EQ(
             run.strErr,
             "zentor: options '--output -' and '--json' both write to standard output\n" + strHint);
         EXPECT_EQ(run.strOut, "");
       }},
      {"--json keys that jq takes as written",
       {"--json", "--no-report", m_strSource, strCopy},
       "",
       0,
       [&](const ProgramRun& run) {
         EXPECT_NE(run.strOut.find(",\"time_ms\":"), std::string::npos) << run.strOut;
         EXPECT_EQ(run.strOut.find("time(ms)"), std::string::npos) << run.strOut;
         EXPECT_EQ(run.strErr, "1 target: 1 compared\n") << "no report, so no report path";
       }},
      {"--no-report: the table alone",
       {"--no-report", m_strSource, m_strDirectory},
       "",
       0,
       [&](const ProgramRun& run) {
         EXPECT_TRUE(ReportFiles().empty());
         const std::vector<std::string> lines = Lines(run.strOut, false);
         ASSERT_EQ(lines.size(), 5u) << run.strOut;
         EXPECT_EQ(Words(lines[0])[0], "File");
       }},
  };
  RunCases(cases);
}

TEST_F(ZentorConventionsTest, ShortOptionsAndQuiet) {
  const std::string strOutput = m_folder / "r.txt";
  const std::string strPart = Target("part.bin");
  const std::vector<Case> cases = {
      {"-h is --help",
       {"-h"},
       "",
       0,
       [](const ProgramRun& run) { EXPECT_EQ(run.strOut.rfind("Usage: zentor", 0), 0u); }},
      {"-V is --version",
       {"-V"},
       "",
       0,
       [](const ProgramRun& run) { EXPECT_EQ(run.strOut, "zentor 1.3\n"); }},
      {"-j 2 -w 64 -o FILE",
       {"-j", "2", "-w", "64", "-o", strOutput, m_strSource, m_strDirectory},
       "",
       0,
       [&](const ProgramRun& run) {
         const std::vector<std::string> report = Lines(ReadFile(strOutput));
         EXPECT_EQ(HeaderField(report, "ComparisonWindowSize"), "64");
         EXPECT_EQ(ReportRows(report).size(), 4u);
         EXPECT_EQ(Lines(run.strOut, false).at(0), strOutput);
       }},
      {"bundled, with joined values: -rqw64 -o FILE",
       {"-rqw64", "-o" + strOutput, m_strSource, m_strDirectory},
       "",
       0,
       [&](const ProgramRun& run) {
         const std::vector<std::string> report = Lines(ReadFile(strOutput));
         EXPECT_EQ(HeaderField(report, "ComparisonWindowSize"), "64");
         EXPECT_EQ(ReportRows(report).size(), 5u) << "the folder below too";
         EXPECT_EQ(run.strOut, "") << "-q: no table, no path";
         EXPECT_EQ(run.strErr, "");
       }},
      {"-q still shows errors",
       {"-q", "-o", strOutput, m_strSource, m_strDirectory + "-missing"},
       "",
       1,
       [&](const ProgramRun& run) {
         EXPECT_EQ(run.strOut, "");
         EXPECT_EQ(run.strErr.rfind(
                       "zentor: Unable to read directory: " + m_strDirectory + "-missing", 0),
                   0u)
             << run.strErr;
       }},
      {"-q leaves the rows a target could not give in the report and its status",
       {"-q", "-o", strOutput, m_strSource, Target("tiny.bin")},
       "",
       0,
       [&](const ProgramRun& run) {
         EXPECT_EQ(run.strOut + run.strErr, "");
         EXPECT_EQ(ReportRows(Lines(ReadFile(strOutput))).size(), 1u);
       }},
      {"an unknown letter",
       {"-x", m_strSource, strPart},
       "",
       2,
       [](const ProgramRun& run) {
         EXPECT_EQ(run.strErr, "zentor: invalid option -- 'x'\nTry 'zentor --help'.\n");
       }},
  };
  RunCases(cases);
}

// Hard links and symbolic links: each file is compared once and its row
// repeated under every name; the source's own names say so.
TEST_F(ZentorConventionsTest, OneFileOneComparison) {
  const fs::path folder = fs::path(m_folder.Path()) / "names";
  fs::create_directories(folder);
  const std::string strPart = ReadFile(Target("part.bin"));
  WriteFile(folder / "a.bin", strPart);
  WriteFile(folder / "b-copy.bin", strPart);
  fs::create_hard_link(folder / "a.bin", folder / "c-hard.bin");
  fs::create_hard_link(m_strSource, folder / "d-source-hard.bin");
#ifndef _WIN32
  fs::create_symlink(folder / "a.bin", folder / "e-link.bin");
  fs::create_symlink(m_strSource, folder / "f-source-link.bin");
#endif
  const std::string strOutput = m_folder / "r.txt";
  const ProgramRun run = Run({"-w", "64", "-o", strOutput, m_strSource, folder.string()});
  ASSERT_EQ(run.end.nExitStatus, 0) << run.strErr;
  const auto rows = ReportRows(Lines(ReadFile(strOutput)));
  auto without = [](std::vector<std::string> fields, std::size_t nField) {
    fields[0].clear();
    fields[nField].clear();
    return fields;
  };
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "a.bin");
  EXPECT_EQ(rows[2][0], "c-hard.bin");
  EXPECT_EQ(without(rows[2], 0), without(rows[0], 0)) << "the row repeated, time included";
  EXPECT_EQ(without(rows[1], 4), without(rows[0], 4)) << "a copy gives the same values";
  EXPECT_EQ(rows[3][0], "d-source-hard.bin");
  EXPECT_EQ(rows[3][2], "1.0000");
  EXPECT_EQ(rows[3][9], "Same file as the source");
  EXPECT_EQ(rows[0][9], "");
#ifndef _WIN32
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(without(rows[4], 0), without(rows[0], 0));
  EXPECT_EQ(without(rows[5], 0), without(rows[3], 0));
#endif
  const std::vector<std::string> table = Lines(run.strOut, false);
  ASSERT_EQ(table.size(), rows.size() + 2);
  EXPECT_EQ(Words(table[5]).back(), "source") << "the table shows the mark too";
}

#ifndef _WIN32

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

#endif

}  // namespace
