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

#include "tests/cli/conventions_fixture.h"
#include "tests/test_system/system.h"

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

// Two of the tests here are tables: an entry holds a title, the arguments, the bytes for standard
// input, the expected exit status and a lambda that inspects the ProgramRun, and RunCases takes
// the whole list. The lambdas capture the test's local strings by reference, so a table has to run
// while those locals are alive. Report lines are taken apart by HeaderField and ReportRows, and
// columns are addressed by index: 0 is the file, 2 cc, 4 the time and 9 the message. The last test
// makes a single run and compares its rows with one another, which avoids spelling out values that
// vary, such as the time.
TEST_F(ZentorConventionsTest, TwoFilesAndStandardStreams) {
  const std::string strSourceBytes = ReadFile(m_strSource);
  const std::string strCopy = Target("copy.bin");
  const std::string strPart = Target("part.bin");
  const std::string strHint = "Try 'zentor --help'.\n";
  // The statuses separate a command line that cannot be accepted (2) from input that cannot be
  // used (1). Only the former carries strHint: the refused --filter ends with it, the too-short
  // source does not.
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
         // part.bin is the first half of the source, so with a 64-byte window cc is (32768 - 64) /
         // (65536 - 64) = 32704 / 65472 = 0.4995.
         EXPECT_EQ(ReportRows(report)[0][2], "0.4995");
         const std::vector<std::string> lines = Lines(run.strOut, false);
         // The report's path, the table's heading and one row; the ASSERT protects the access to
         // lines[2].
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
         // In a directory run the row is named relative to the directory, whereas a single TARGET
         // file keeps the path exactly as given.
         EXPECT_EQ(rows[0][0], "copy.bin");
         EXPECT_EQ(rows[0][2], "1.0000");
       }},
      {"SOURCE - with no input is too short",
       {"-", m_strDirectory},
       "",
       1,
       [&](const ProgramRun& run) {
         // Zero bytes cannot fill even one window, so the run fails before a report exists; the
         // message names the source by its operand, a bare dash.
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
         // The path is relative, so this looks in the test's own working directory for a file
         // literally named with a dash.
         EXPECT_FALSE(fs::exists("-"));
         const std::vector<std::string> lines = Lines(run.strOut, false);
         // Nine header lines and one row, hence the row at index 9. A report path or a table
         // printed as well would raise the count.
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
         // The shared run starts at offset 0 in both files and spans half the source, 65536 / 2 =
         // 32768 bytes.
         EXPECT_EQ(lines[1], strPart + "\t0\t0\t" + std::to_string(kSourceLength / 2));
         const std::vector<std::string> files = ReportFiles();
         ASSERT_EQ(files.size(), 1u);
         // With standard output taken by the runs, the path moves to standard error, where the
         // "Report: " prefix sets it apart from the summary after it.
         EXPECT_EQ(run.strErr, "Report: " + files[0] + "\n1 target: 1 compared\n");
       }},
      {"--html - writes the page to standard output",
       {"--html", "-", "--no-report", m_strSource, strCopy},
       "",
       0,
       [&](const ProgramRun& run) {
         // rfind with position 0 can match only at the very start, so this is a prefix test; a
         // failure prints just the first 80 characters of the page.
         EXPECT_EQ(run.strOut.rfind("<!DOCTYPE html>", 0), 0u) << run.strOut.substr(0, 80);
         EXPECT_TRUE(ReportFiles().empty());
       }},
      {"two outputs cannot share standard output",
       {"-o", "-", "--json", m_strSource, strCopy},
       "",
       2,
       [&](const ProgramRun& run) {
         // The message uses the long name although the command line said -o, so both spellings
         // lead to one text.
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
         // The text report heads this column time(ms); jq would need that key quoted, so the JSON
         // rows must use time_ms.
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
         // The heading and four rows: the path line that otherwise comes first is gone, so the
         // heading moves up to index 0.
         ASSERT_EQ(lines.size(), 5u) << run.strOut;
         EXPECT_EQ(Words(lines[0])[0], "File");
       }},
  };
  RunCases(cases);
}

TEST_F(ZentorConventionsTest, ShortOptionsAndQuiet) {
  // Several cases write to this one path. Their row counts (4, 5 and 1) tell the reports apart, so
  // a report left by another case would not pass.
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
         // at() throws on empty output, which fails the test instead of reading past the end.
         EXPECT_EQ(Lines(run.strOut, false).at(0), strOutput);
       }},
      {"bundled, with joined values: -rqw64 -o FILE",
       {"-rqw64", "-o" + strOutput, m_strSource, m_strDirectory},
       "",
       0,
       [&](const ProgramRun& run) {
         // In -rqw64 the letters r and q take no value, and w takes the rest of the word, 64; -o
         // likewise has its path joined on.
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
         // Only the start is compared, which leaves open what the message adds after the path.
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
         // Joining the two streams checks in one step that both are empty.
         EXPECT_EQ(run.strOut + run.strErr, "");
         // A file shorter than the window is no failure of the run: the status stays 0 and its row
         // is still written.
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
  // Half of the source, not a full copy, so that a.bin's row (cc below 1) cannot be mistaken for
  // the row of a link to the source (cc 1.0000).
  const std::string strPart = ReadFile(Target("part.bin"));
  WriteFile(folder / "a.bin", strPart);
  WriteFile(folder / "b-copy.bin", strPart);
  fs::create_hard_link(folder / "a.bin", folder / "c-hard.bin");
  fs::create_hard_link(m_strSource, folder / "d-source-hard.bin");
  // Creating symbolic links can need special rights on Windows, so these two names exist on POSIX
  // systems only and the row count depends on it.
  if (zentor_test::kPosixSystem) {
    fs::create_symlink(folder / "a.bin", folder / "e-link.bin");
    fs::create_symlink(m_strSource, folder / "f-source-link.bin");
  }
  const std::string strOutput = m_folder / "r.txt";
  const ProgramRun run = Run({"-w", "64", "-o", strOutput, m_strSource, folder.string()});
  ASSERT_EQ(run.end.nExitStatus, 0) << run.strErr;
  const auto rows = ReportRows(Lines(ReadFile(strOutput)));
  // Blanks the file name and one more field. Passing 0 blanks the name alone, so the time must
  // match too; passing 4 also drops the time.
  auto without = [](std::vector<std::string> fields, std::size_t nField) {
    fields[0].clear();
    fields[nField].clear();
    return fields;
  };
  // Guards the indexes up to 3 below. Rows come in name order, so the prefixes a to f fix which
  // index belongs to which file.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0][0], "a.bin");
  EXPECT_EQ(rows[2][0], "c-hard.bin");
  EXPECT_EQ(without(rows[2], 0), without(rows[0], 0)) << "the row repeated, time included";
  // b-copy.bin has the same bytes but is a file of its own, compared separately, so its time may
  // differ and is left out.
  EXPECT_EQ(without(rows[1], 4), without(rows[0], 4)) << "a copy gives the same values";
  EXPECT_EQ(rows[3][0], "d-source-hard.bin");
  EXPECT_EQ(rows[3][2], "1.0000");
  EXPECT_EQ(rows[3][9], "Same file as the source");
  EXPECT_EQ(rows[0][9], "");
  if (zentor_test::kPosixSystem) {
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(without(rows[4], 0), without(rows[0], 0));
    // A symbolic link to the source repeats the hard link's row, including the message in field 9.
    EXPECT_EQ(without(rows[5], 0), without(rows[3], 0));
  }
  const std::vector<std::string> table = Lines(run.strOut, false);
  // The path line and the heading come before the rows, so rows[3], the source's hard link, is
  // table[5].
  ASSERT_EQ(table.size(), rows.size() + 2);
  EXPECT_EQ(Words(table[5]).back(), "source") << "the table shows the mark too";
}

}  // namespace
