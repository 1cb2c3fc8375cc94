// The zentor program as a user runs it: the built program is started on a
// folder of files that the test writes, and its exit status, standard output,
// standard error and report are checked, including that a failed run leaves
// no report behind. (The manual in a settings folder of the test's choice
// and the stop signals: posix/zentor_posix_end_to_end_test.cpp.)
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/zentor_program_fixture.h"

namespace {

namespace fs = std::filesystem;
using zentor_test::CProgram;
using zentor_test::ExpectTableMatchesReport;
using zentor_test::kTimeout;
using zentor_test::Lines;
using zentor_test::ProgramRun;
using zentor_test::ReadFile;
using zentor_test::Split;
using zentor_test::TextLikeBytes;
using zentor_test::WriteFile;
using zentor_test::ZentorProgramTest;

// Pins down what zentor promises at the process boundary: status 0 with a report that the printed
// table mirrors, 2 for a command line it cannot accept, 1 for files or folders it cannot use. The
// first two tests read the report back from disk, as nine header lines followed by tab-separated
// rows, and hold it against standard output, where the report's path comes first and the table
// after it. The two failure tests loop over tables of arguments with the exact standard error
// text, then have ExpectNothingLeft check the run and its output path. The last covers the texts
// of --version and --help.
TEST_F(ZentorProgramTest, CompletedRunWritesTheReportAndShowsItsRows) {
  const ProgramRun run = Run({"--subfolders", m_strSource, m_strDirectory});
  ASSERT_TRUE(run.end.bExited);
  EXPECT_EQ(run.end.nExitStatus, 0);
  EXPECT_EQ(run.strErr, "5 targets: 5 compared\n")
      << "the summary alone: no progress line when standard error is not a terminal";

  const std::vector<std::string> lines = Lines(run.strOut, false);
  // Without this stop, lines[0] and lines.begin() + 1 would be invalid on empty output.
  ASSERT_FALSE(lines.empty());
  const std::vector<std::string> files = ReportFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(lines[0], files[0]);
  // Four digits, then five groups of an underscore and two digits, as in
  // 0000_11_22_33_44_55.Zentor.txt. The pattern is anchored only at the end, so the folder in
  // front may be anything.
  EXPECT_TRUE(std::regex_search(files[0], std::regex(R"([0-9]{4}(_[0-9]{2}){5}\.Zentor\.txt$)")))
      << files[0];

  const std::vector<std::string> report = Lines(ReadFile(files[0]));
  // The first line is the path just checked; the table proper starts at the second.
  ExpectTableMatchesReport({lines.begin() + 1, lines.end()}, report);
  // The tree listing's order: without regard to case, the sub folder's file by its path.
  std::vector<std::string> names;
  for (std::size_t i = 9; i < report.size(); ++i) names.push_back(Split(report[i], '\t')[0]);
  // Files below the directory are listed by relative path with the system's own separator.
  const std::string strDeep =
      std::string("sub") + (zentor_test::kPosixSystem ? "/" : "\\") + "deep.bin";
  // Other.bin stands between copy.bin and part.bin; an order by byte value would put its capital
  // letter first.
  EXPECT_EQ(names,
            (std::vector<std::string>{"copy.bin", "Other.bin", "part.bin", strDeep, "tiny.bin"}));
}

TEST_F(ZentorProgramTest, OutputFileHoldsTheHeaderAndTheRows) {
  // The space in the name checks that the path arrives as one argument and is printed back
  // unchanged.
  const std::string strOutput = m_folder / "my report.txt";
  const ProgramRun run = Run({"--window", "64", "--quick-filter", "0.25", "--output", strOutput,
                              m_strSource, m_strDirectory});
  ASSERT_TRUE(run.end.bExited);
  EXPECT_EQ(run.end.nExitStatus, 0);
  // Other.bin is the filtered one. tiny.bin counts as compared even though it is shorter than the
  // window and its row carries a message instead of segments.
  EXPECT_EQ(run.strErr, "4 targets: 3 compared, 1 filtered\n");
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
  // Nine header lines and four rows make 13. It has to be an ASSERT, since the range up to begin()
  // + 9 and report[9 + i] below rely on that size.
  ASSERT_EQ(report.size(), header.size() + 4);
  EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 9), header);

  // Covered window starts of the shared half, less the window that found it,
  // over the source's windows.
  char szHalf[16];
  // 32704 / 65472 is 0.49951, printed as 0.4995: exactly six characters, so the width of 6 adds no
  // leading blank that would spoil the pattern.
  std::snprintf(szHalf, sizeof szHalf, "%6.4lf",
                (32768.0 - 64.0) / (static_cast<double>(kSourceLength) - 64.0));
  // The time varies from run to run, so any whole number is accepted.
  const std::string strTime = "[0-9]+";
  // Each pattern must match its entire row. A trailing tab therefore means an empty message, and
  // the consecutive tabs for Other.bin and tiny.bin stand for segment fields left blank. A cc of
  // -1.0000 marks an exact pass that was not made, unlike the 0.0000 of tiny.bin. For part.bin the
  // quick value is held only to its format.
  const std::vector<std::string> rowPatterns = {
      "copy\\.bin\t65536\t1\\.0000\t1\\.0000\t" + strTime + "\t1\t65536\t65536\t65536\\.0\t",
      // Only zero bytes: no window sum in common, so the quick filter skips the exact pass.
      "Other\\.bin\t65536\t-1\\.0000\t0\\.0000\t" + strTime + "\t\t\t\t\t",
      "part\\.bin\t32768\t" + std::string(szHalf) + "\t[01]\\.[0-9]{4}\t" + strTime +
          "\t1\t32768\t32768\t32768\\.0\t",
      "tiny\\.bin\t10\t0\\.0000\t0\\.0000\t" + strTime +
          "\t\t\t\t\tFile size is less than compare window size\\."};
  // Patterns are paired with rows by position, so they must stay in the report's order.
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
  // Out-of-range values of --window and --quick-filter give a message without the hint, while a
  // bad --jobs value does carry it, so the hint is written out per case rather than added in the
  // loop.
  const std::vector<UsageCase> cases = {
      {{"--bogus", m_strSource, m_strDirectory},
       "zentor: unrecognized option '--bogus'\n" + strHint},
      {{m_strSource}, "zentor: missing operand DIRECTORY after '" + m_strSource + "'\n" + strHint},
      {{}, "zentor: missing operands SOURCE and DIRECTORY\n" + strHint},
      {{m_strSource, m_strDirectory, "more"}, "zentor: extra operand 'more'\n" + strHint},
      {{m_strSource, m_strDirectory, "--window"},
       "zentor: option '--window' requires an argument\n" + strHint},
      {{"--window", "15", m_strSource, m_strDirectory},
       "zentor: Comparison window size must be between 16 and 65535 bytes\n"},
      {{"--window", "abc", m_strSource, m_strDirectory},
       "zentor: Comparison window size must be between 16 and 65535 bytes\n"},
      {{"--quick-filter", "1.5", m_strSource, m_strDirectory},
       "zentor: Quick filter must be between 0 and 1\n"},
      {{"--targets-from", "-", m_strSource, m_strDirectory},
       "zentor: extra operand '" + m_strDirectory +
           "': with --targets-from there is no DIRECTORY\n" + strHint},
      {{"--filter", "*.bin", "--targets-from", "-", m_strSource},
       "zentor: option '--filter' does not apply with '--targets-from': the list names the "
       "targets\n" +
           strHint},
      {{"--null", m_strSource, m_strDirectory},
       "zentor: option '--null' needs '--targets-from'\n" + strHint},
      {{"--jobs", "257", m_strSource, m_strDirectory},
       "zentor: invalid number of jobs '257': give 1 to 256, or 0 for one per core\n" + strHint},
  };
  for (const UsageCase& c : cases) {
    // --output goes in front so that the case's own arguments stay last: the entry ending in
    // --window lacks its value only while nothing follows it. It also gives every case a known
    // path at which no report may appear.
    std::vector<std::string> arguments = {"--output", strOutput};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun run = Run(arguments);
    // Names the case in any failure below, since the assertions are the same for all entries.
    SCOPED_TRACE(c.strErr);
    // A run that did not exit by itself ends the whole test here, whereas the EXPECT checks let
    // the remaining cases go on.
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
  // One byte short of 1000. The case that uses it gives no --window, so the default window is what
  // must be too big for it.
  WriteFile(strShort, TextLikeBytes(999, 2));
  const std::string strEmpty = m_folder / "empty";
  // The folder exists but holds no files, so the expected error is about having nothing to
  // process, not about an unreadable directory.
  fs::create_directories(strEmpty);
  // The folder "no" is never created, so the report cannot be opened; the program is expected to
  // fail rather than make the missing parent.
  const std::string strNoFolder = (fs::path(m_folder.Path()) / "no" / "report.txt").string();
  struct FailureCase {
    std::vector<std::string> arguments;
    std::string strErr;
    // Left empty in the cases that pass no --output, where there is no chosen path to look for.
    std::string strOutput;  // must not exist afterwards
  };
  const std::vector<FailureCase> cases = {
      {{"--output", strOutput, strMissing, m_strDirectory},
       "zentor: Unable to open file: " + strMissing + " (No such file or directory)\n",
       strOutput},
      {{strMissing, m_strDirectory},
       "zentor: Unable to open file: " + strMissing + " (No such file or directory)\n",
       ""},
      {{"--output", strOutput, strShort, m_strDirectory},
       "zentor: Comparison window size is too big for the selected file: " + strShort + "\n",
       strOutput},
      {{"--output", strOutput, m_strSource, strEmpty},
       "zentor: You must select at least one file to process.\n",
       strOutput},
      {{"--subfolders", m_strSource, strEmpty},
       "zentor: You must select at least one file to process.\n",
       ""},
      {{"--filter", "*.none", m_strSource, m_strDirectory},
       "zentor: You must select at least one file to process.\n",
       ""},
      {{"--output", strNoFolder, m_strSource, m_strDirectory},
       "zentor: Can't create output file: " + strNoFolder + " (No such file or directory)\n",
       strNoFolder},
  };
  for (const FailureCase& c : cases) {
    // Arguments are passed as they stand, with no --output added, so that runs using the default
    // report location are covered as well.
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
  // These are searched for as substrings, so the surrounding wording and layout of the help may
  // change, but dropping or renaming one of the listed options fails the test.
  for (const char* pszPart : {"Usage: zentor [OPTION]... SOURCE DIRECTORY",
                              "zentor --all-pairs [OPTION]... DIRECTORY",
                              "cc_quick",
                              "src_shared",
                              "--filter",
                              "--subfolders",
                              "--window",
                              "--quick-filter",
                              "--output",
                              "--open",
                              "--targets-from",
                              "--null",
                              "--jobs",
                              "--segments",
                              "--json",
                              "--html",
                              "--all-pairs",
                              "--min-shared",
                              "--manual",
                              "Exit status",
                              "Example",
                              "man zentor"}) {
    // The text that was not found is printed, as the loop would otherwise not show which entry
    // failed.
    EXPECT_NE(help.strOut.find(pszPart), std::string::npos) << pszPart;
  }
  // Checked once after both runs: neither --version nor --help may write a report.
  EXPECT_TRUE(ReportFiles().empty());
}

}  // namespace
