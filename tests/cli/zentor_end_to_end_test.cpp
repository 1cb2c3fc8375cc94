// The zentor program as a user runs it: the built program is started on a
// folder of files that the test writes, and its exit status, standard output,
// standard error and report are checked, including that a failed run leaves
// no report behind and that Ctrl-C keeps the rows done so far.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/cli/program_runner.h"
#include "tests/platform/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using zentor_test::CProgram;
using zentor_test::ProgramEnd;
using zentor_test::ReadFile;
using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

constexpr auto kTimeout = std::chrono::seconds(300);

std::string ProgramPath() {
  std::string strPath = ZENTOR_PROGRAM_PATH;
#ifdef _WIN32
  // The build gives the Linux path of the program; Wine sees that file system as drive Z:.
  if (!strPath.empty() && strPath[0] == '/') {
    for (char& c : strPath) c = c == '/' ? '\\' : c;
    strPath = "Z:" + strPath;
  }
#endif
  return strPath;
}

// Text-like bytes: runs of lower-case letters between blanks and line ends,
// random enough that no stretch of a few dozen bytes occurs twice.
std::string TextLikeBytes(std::size_t nLength, std::uint32_t nSeed) {
  std::mt19937 random(nSeed);
  std::string strText;
  strText.reserve(nLength);
  while (strText.size() < nLength) {
    const auto nValue = static_cast<std::uint32_t>(random());
    if (nValue % 7 == 0) {
      strText += nValue % 5 == 0 ? '\n' : ' ';
    } else {
      strText += static_cast<char>('a' + (nValue >> 8) % 26);
    }
  }
  return strText;
}

// Lines of a text; on Windows the program writes its text files with CR LF.
std::vector<std::string> Lines(const std::string& strText, bool bCheckLineEnds = true) {
  std::vector<std::string> lines;
  std::istringstream stream(strText);
  std::string strLine;
  while (std::getline(stream, strLine)) {
#ifdef _WIN32
    if (bCheckLineEnds) {
      EXPECT_TRUE(!strLine.empty() && strLine.back() == '\r') << strLine;
    }
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
#else
    (void)bCheckLineEnds;
#endif
    lines.push_back(strLine);
  }
  return lines;
}

std::vector<std::string> Split(const std::string& strLine, char cSeparator) {
  std::vector<std::string> fields;
  std::size_t nStart = 0;
  for (;;) {
    const std::size_t nEnd = strLine.find(cSeparator, nStart);
    fields.push_back(strLine.substr(nStart, nEnd - nStart));
    if (nEnd == std::string::npos) return fields;
    nStart = nEnd + 1;
  }
}

std::vector<std::string> Words(const std::string& strText) {
  std::vector<std::string> words;
  std::istringstream stream(strText);
  std::string strWord;
  while (stream >> strWord) words.push_back(strWord);
  return words;
}

struct ProgramRun {
  ProgramEnd end;
  std::string strOut;
  std::string strErr;
};

class ZentorProgramTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kSourceLength = 65536;

  void SetUp() override {
    m_strSource = m_folder / "source.txt";
    m_strDirectory = m_folder / "dir";
    m_strReports = m_folder / "reports";
    fs::create_directories(m_strReports);
    fs::create_directories(fs::path(m_strDirectory) / "sub");
    const std::string strSource = TextLikeBytes(kSourceLength, 1);
    WriteFile(m_strSource, strSource);
    WriteFile(fs::path(m_strDirectory) / "copy.bin", strSource);
    WriteFile(fs::path(m_strDirectory) / "Other.bin", std::string(kSourceLength, '\0'));
    WriteFile(fs::path(m_strDirectory) / "part.bin", strSource.substr(0, kSourceLength / 2));
    WriteFile(fs::path(m_strDirectory) / "tiny.bin", "0123456789");
    WriteFile(fs::path(m_strDirectory) / "sub" / "deep.bin", strSource.substr(1000, 20000));
    for (const char* pszName : kTemporaryFolderVariables) {
      const char* pszValue = std::getenv(pszName);
      m_savedVariables.emplace_back(pszName, pszValue ? pszValue : "", pszValue != nullptr);
      SetVariable(pszName, m_strReports.c_str());
    }
  }

  void TearDown() override {
    for (const auto& [strName, strValue, bSet] : m_savedVariables) {
      SetVariable(strName.c_str(), bSet ? strValue.c_str() : nullptr);
    }
  }

  // Reports without --output go to the temporary folder, which the test
  // points into its own folder through the variables that name it.
#ifdef _WIN32
  static constexpr const char* kTemporaryFolderVariables[] = {"TMP", "TEMP"};
  static void SetVariable(const char* pszName, const char* pszValue) {
    SetEnvironmentVariableA(pszName, pszValue);
  }
#else
  static constexpr const char* kTemporaryFolderVariables[] = {"TMPDIR"};
  static void SetVariable(const char* pszName, const char* pszValue) {
    if (pszValue == nullptr) {
      unsetenv(pszName);
    } else {
      setenv(pszName, pszValue, 1);
    }
  }
#endif

  ProgramRun Run(const std::vector<std::string>& arguments) {
    CProgram program;
    ProgramRun run;
    if (!Start(program, arguments)) return run;
    EXPECT_TRUE(program.Wait(kTimeout, run.end)) << "the program did not end in time";
    Collect(run);
    return run;
  }

  bool Start(CProgram& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {ProgramPath()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const bool bStarted = program.Start(command, m_folder / "out.txt", m_folder / "err.txt");
    EXPECT_TRUE(bStarted) << command[0];
    return bStarted;
  }

  void Collect(ProgramRun& run) {
    run.strOut = Normalized(ReadFile(m_folder / "out.txt"));
    run.strErr = Normalized(ReadFile(m_folder / "err.txt"));
  }

  // Standard output and error with the line ends of the C library's text mode
  // undone on Windows.
  static std::string Normalized(std::string strText) {
#ifdef _WIN32
    strText = std::regex_replace(strText, std::regex("\r\n"), "\n");
#endif
    return strText;
  }

  // Every file below the report folder.
  std::vector<std::string> ReportFiles() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(m_strReports)) {
      if (!entry.is_directory()) files.push_back(entry.path().string());
    }
    return files;
  }

  void ExpectNothingLeft(const ProgramRun& run, const std::string& strOutput = "") {
    EXPECT_EQ(run.strOut, "");
    EXPECT_TRUE(ReportFiles().empty());
    if (!strOutput.empty()) {
      EXPECT_FALSE(fs::exists(strOutput)) << strOutput;
    }
  }

  ScratchFolder m_folder;
  std::string m_strSource;
  std::string m_strDirectory;
  std::string m_strReports;
  std::vector<std::tuple<std::string, std::string, bool>> m_savedVariables;
};

// Each report row against the table line of the same target: the same cells
// in the same order.
void ExpectTableMatchesReport(const std::vector<std::string>& tableLines,
                              const std::vector<std::string>& reportLines) {
  ASSERT_GE(reportLines.size(), 9u);
  ASSERT_EQ(tableLines.size(), reportLines.size() - 8) << "header and one line per row";
  EXPECT_EQ(Words(tableLines[0]), Split(reportLines[8], '\t'));
  for (std::size_t i = 1; i < tableLines.size(); ++i) {
    std::string strFields;
    for (const std::string& strField : Split(reportLines[8 + i], '\t')) strFields += strField + " ";
    EXPECT_EQ(Words(tableLines[i]), Words(strFields)) << reportLines[8 + i];
  }
}

TEST_F(ZentorProgramTest, CompletedRunWritesTheReportAndShowsItsRows) {
  const ProgramRun run = Run({"--subfolders", m_strSource, m_strDirectory});
  ASSERT_TRUE(run.end.bExited);
  EXPECT_EQ(run.end.nExitStatus, 0);
  EXPECT_EQ(run.strErr, "") << "no progress line when standard error is not a terminal";

  const std::vector<std::string> lines = Lines(run.strOut, false);
  ASSERT_FALSE(lines.empty());
  const std::vector<std::string> files = ReportFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(lines[0], files[0]);
  EXPECT_TRUE(std::regex_search(files[0], std::regex(R"([0-9]{4}(_[0-9]{2}){5}\.Zentor\.txt$)")))
      << files[0];

  const std::vector<std::string> report = Lines(ReadFile(files[0]));
  ExpectTableMatchesReport({lines.begin() + 1, lines.end()}, report);
  // The tree listing's order: without regard to case, the sub folder's file by its path.
  std::vector<std::string> names;
  for (std::size_t i = 9; i < report.size(); ++i) names.push_back(Split(report[i], '\t')[0]);
#ifdef _WIN32
  const std::string strDeep = "sub\\deep.bin";
#else
  const std::string strDeep = "sub/deep.bin";
#endif
  EXPECT_EQ(names,
            (std::vector<std::string>{"copy.bin", "Other.bin", "part.bin", strDeep, "tiny.bin"}));
}

TEST_F(ZentorProgramTest, OutputFileHoldsTheHeaderAndTheRows) {
  const std::string strOutput = m_folder / "my report.txt";
  const ProgramRun run = Run({"--window", "64", "--quick-filter", "0.25", "--output", strOutput,
                              m_strSource, m_strDirectory});
  ASSERT_TRUE(run.end.bExited);
  EXPECT_EQ(run.end.nExitStatus, 0);
  EXPECT_EQ(run.strErr, "");
  EXPECT_TRUE(ReportFiles().empty()) << "nothing goes to the temporary folder";

  const std::vector<std::string> report = Lines(ReadFile(strOutput));
  const std::vector<std::string> header = {
      "=== Morvane ===",
      "Zentor",
      "ComparisonWindowSize\t64",
      "QuickFilter\t0.25",
      "SourceFileToCompare\t" + m_strSource,
      "SourceFileToCompareLen\t65536",
      "DirectoryToCompare\t" + m_strDirectory,
      "NumberOfFilesToCompare\t4",
      "File\tLen\tcc\tcc_quick\ttime(ms)\tnseg\tmax_seg\tmin_seg\tmed_seg\tmsg"};
  ASSERT_EQ(report.size(), header.size() + 4);
  EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 9), header);

  // Covered window starts of the shared half, less the window that found it,
  // over the source's windows.
  char szHalf[16];
  std::snprintf(szHalf, sizeof szHalf, "%6.4lf",
                (32768.0 - 64.0) / (static_cast<double>(kSourceLength) - 64.0));
  const std::string strTime = "[0-9]+";
  const std::vector<std::string> rowPatterns = {
      "copy\\.bin\t65536\t1\\.0000\t1\\.0000\t" + strTime + "\t1\t65536\t65536\t65536\\.0\t",
      // Only zero bytes: no window sum in common, so the quick filter skips the exact pass.
      "Other\\.bin\t65536\t-1\\.0000\t0\\.0000\t" + strTime + "\t\t\t\t\t",
      "part\\.bin\t32768\t" + std::string(szHalf) + "\t[01]\\.[0-9]{4}\t" + strTime +
          "\t1\t32768\t32768\t32768\\.0\t",
      "tiny\\.bin\t10\t0\\.0000\t0\\.0000\t" + strTime +
          "\t\t\t\t\tFile size is less than compare window size\\."};
  for (std::size_t i = 0; i < rowPatterns.size(); ++i) {
    EXPECT_TRUE(std::regex_match(report[9 + i], std::regex(rowPatterns[i])))
        << report[9 + i] << "\nshould match\n"
        << rowPatterns[i];
  }

  const std::vector<std::string> lines = Lines(run.strOut, false);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], strOutput);
  ExpectTableMatchesReport({lines.begin() + 1, lines.end()}, report);
}

TEST_F(ZentorProgramTest, UsageErrorsEndWithStatus2AndLeaveNothing) {
  const std::string strOutput = m_folder / "report.txt";
  const std::string strHint = "Try 'zentor --help'.\n";
  struct UsageCase {
    std::vector<std::string> arguments;
    std::string strErr;  // the whole of standard error
  };
  const std::vector<UsageCase> cases = {
      {{"--bogus", m_strSource, m_strDirectory},
       "zentor: unrecognized option '--bogus'\n" + strHint},
      {{m_strSource}, "zentor: missing operand DIRECTORY after '" + m_strSource + "'\n" + strHint},
      {{}, "zentor: missing operands SOURCE and DIRECTORY\n" + strHint},
      {{m_strSource, m_strDirectory, "more"}, "zentor: extra operand 'more'\n" + strHint},
      {{m_strSource, m_strDirectory, "--window"},
       "zentor: option '--window' requires an argument\n" + strHint},
      {{"--window", "15", m_strSource, m_strDirectory},
       "Comparison window size must be between 16 and 65535 bytes\n"},
      {{"--window", "abc", m_strSource, m_strDirectory},
       "Comparison window size must be between 16 and 65535 bytes\n"},
      {{"--quick-filter", "1.5", m_strSource, m_strDirectory},
       "Quick filter must be between 0 and 1\n"},
  };
  for (const UsageCase& c : cases) {
    std::vector<std::string> arguments = {"--output", strOutput};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun run = Run(arguments);
    SCOPED_TRACE(c.strErr);
    ASSERT_TRUE(run.end.bExited);
    EXPECT_EQ(run.end.nExitStatus, 2);
    EXPECT_EQ(run.strErr, c.strErr);
    ExpectNothingLeft(run, strOutput);
  }
}

TEST_F(ZentorProgramTest, FailuresBeforeTheReportEndWithStatus1AndLeaveNothing) {
  const std::string strOutput = m_folder / "report.txt";
  const std::string strMissing = m_folder / "missing.txt";
  const std::string strShort = m_folder / "short.txt";
  WriteFile(strShort, TextLikeBytes(999, 2));
  const std::string strEmpty = m_folder / "empty";
  fs::create_directories(strEmpty);
  const std::string strNoFolder = (fs::path(m_folder.Path()) / "no" / "report.txt").string();
  struct FailureCase {
    std::vector<std::string> arguments;
    std::string strErr;
    std::string strOutput;  // must not exist afterwards
  };
  const std::vector<FailureCase> cases = {
      {{"--output", strOutput, strMissing, m_strDirectory},
       "Unable to open file: " + strMissing + "\n",
       strOutput},
      {{strMissing, m_strDirectory}, "Unable to open file: " + strMissing + "\n", ""},
      {{"--output", strOutput, strShort, m_strDirectory},
       "Comparison window size is too big for the selected file: " + strShort + "\n",
       strOutput},
      {{"--output", strOutput, m_strSource, strEmpty},
       "You must select at least one file to process.\n",
       strOutput},
      {{"--subfolders", m_strSource, strEmpty},
       "You must select at least one file to process.\n",
       ""},
      {{"--filter", "*.none", m_strSource, m_strDirectory},
       "You must select at least one file to process.\n",
       ""},
      {{"--output", strNoFolder, m_strSource, m_strDirectory},
       "Can't create output file: " + strNoFolder + "\n",
       strNoFolder},
  };
  for (const FailureCase& c : cases) {
    const ProgramRun run = Run(c.arguments);
    SCOPED_TRACE(c.strErr);
    ASSERT_TRUE(run.end.bExited);
    EXPECT_EQ(run.end.nExitStatus, 1);
    EXPECT_EQ(run.strErr, c.strErr);
    ExpectNothingLeft(run, c.strOutput);
  }
}

TEST_F(ZentorProgramTest, HelpAndVersion) {
  const ProgramRun version = Run({"--version"});
  EXPECT_EQ(version.end.nExitStatus, 0);
  EXPECT_EQ(version.strOut, "zentor 1.3\n");
  const ProgramRun help = Run({"--help"});
  EXPECT_EQ(help.end.nExitStatus, 0);
  EXPECT_EQ(help.strErr, "");
  for (const char* pszPart :
       {"Usage: zentor [OPTION]... SOURCE DIRECTORY", "cc_quick", "--filter", "--subfolders",
        "--window", "--quick-filter", "--output", "--open", "med_seg", "Exit status", "Example"}) {
    EXPECT_NE(help.strOut.find(pszPart), std::string::npos) << pszPart;
  }
  EXPECT_TRUE(ReportFiles().empty());
}

#ifndef _WIN32

// Enough identical targets (hard links to one file) that the run is still
// going when the interrupt arrives.
TEST_F(ZentorProgramTest, CtrlCStopsTheRunAndTheReportKeepsTheRowsDone) {
  constexpr int kTargets = 200;
  const std::string strBigSource = m_folder / "big.txt";
  const fs::path bigFolder = m_folder.Path() / "big";
  fs::create_directories(bigFolder);
  const std::string strBig = TextLikeBytes(1 << 20, 3);
  WriteFile(strBigSource, strBig);
  WriteFile(bigFolder / "t000.bin", strBig);
  for (int i = 1; i < kTargets; ++i) {
    char szName[32];
    std::snprintf(szName, sizeof szName, "t%03d.bin", i);
    fs::create_hard_link(bigFolder / "t000.bin", bigFolder / szName);
  }
  const std::string strOutput = m_folder / "report.txt";

  CProgram program;
  ASSERT_TRUE(Start(program, {"--output", strOutput, strBigSource, bigFolder.string()}));
  // The report exists once the source is indexed; the comparisons run then.
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (!fs::exists(strOutput) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(fs::exists(strOutput));
  program.Interrupt();
  ProgramRun run;
  ASSERT_TRUE(program.Wait(kTimeout, run.end));
  Collect(run);
  ASSERT_TRUE(run.end.bExited) << "signal " << run.end.nSignal;
  EXPECT_EQ(run.end.nExitStatus, 1);

  const std::string strReport = ReadFile(strOutput);
  ASSERT_FALSE(strReport.empty());
  EXPECT_EQ(strReport.back(), '\n') << "the report was closed after a whole row";
  const std::vector<std::string> report = Lines(strReport);
  ASSERT_GE(report.size(), 10u) << "the target being compared gets its row";
  EXPECT_LT(report.size(), 9u + kTargets) << "the run stopped early";
  EXPECT_EQ(report[7], "NumberOfFilesToCompare\t200");
  for (std::size_t i = 9; i < report.size(); ++i) {
    EXPECT_EQ(Split(report[i], '\t').size(), 10u) << report[i];
  }
  const std::vector<std::string> lines = Lines(run.strOut, false);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], strOutput);
  ExpectTableMatchesReport({lines.begin() + 1, lines.end()}, report);
  // A comparison cut short says so, as the message of the run.
  if (report.back().find("Stop requested.") != std::string::npos) {
    EXPECT_EQ(run.strErr, "Stop requested.\n");
  } else {
    EXPECT_EQ(run.strErr, "");
  }
}

#endif

}  // namespace
