// The zentor program given bad inputs, one table of cases run against the
// built program: each case gives its exit status and its message, leaves the
// files it compares as they were, and any report it writes holds whole rows.
// (The cases that only POSIX systems have: posix/zentor_posix_bad_inputs_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/cli/bad_input_fixture.h"

namespace {

namespace fs = std::filesystem;
using zentor_test::kAnyTime;
using zentor_test::kFullCopyRow;
using zentor_test::Lines;
using zentor_test::Outcome;
using zentor_test::ProgramRun;
using zentor_test::Quoted;
using zentor_test::ReadFile;
using zentor_test::Split;
using zentor_test::TextLikeBytes;
using zentor_test::WriteFile;
using zentor_test::ZentorBadInputTest;

// Each case ends with status 2 and leaves the source and the target byte for byte as they were.
// Opening the report for writing before this check would already have emptied one of them.
TEST_F(ZentorBadInputTest, OutputThatIsAComparedFileIsRefusedBeforeAnythingIsWritten) {
  const std::string strCopy = InDirectory("copy.bin");
  const std::string strMessage = "zentor: The report would replace a file being compared: ";
  const std::vector<std::string> unchanged = {m_strSource, strCopy};
  // The added "." makes a different spelling of the same file, so comparing path strings would not
  // find the clash. The message repeats the path as it was given.
  const std::string strOtherName = (fs::path(m_strDirectory) / "." / "copy.bin").string();
  Check("the source", {{"--output", m_strSource, m_strSource, m_strDirectory},
                       2,
                       Quoted(strMessage + m_strSource) + "\n",
                       {},
                       unchanged});
  Check("a target by another name", {{"--output", strOtherName, m_strSource, m_strDirectory},
                                     2,
                                     Quoted(strMessage + strOtherName) + "\n",
                                     {},
                                     unchanged});
  // Here the target comes from a list and not from a directory, so the check has to cover both
  // ways of naming targets.
  Check("a target of the list",
        {{"--output", strCopy, "--targets-from", List({strCopy}), m_strSource},
         2,
         Quoted(strMessage + strCopy) + "\n",
         {},
         unchanged});
  // A hard link has a path of its own that no tidying of names leads back to copy.bin; it is
  // recognised by the identity of the file itself.
  if (zentor_test::kPosixSystem) {
    const std::string strLink = m_folder / "link.bin";
    fs::create_hard_link(strCopy, strLink);
    Check("a hard link to a target", {{"--output", strLink, m_strSource, m_strDirectory},
                                      2,
                                      Quoted(strMessage + strLink) + "\n",
                                      {},
                                      unchanged});
  }
}

// The three outputs are checked against each other in pairs: report with runs, report with page,
// runs with page. A file that was there before keeps its contents.
TEST_F(ZentorBadInputTest, OutputsThatAreOneFileAreRefusedBeforeAnythingIsWritten) {
  const std::string strKept = m_folder / "kept.txt";
  WriteFile(strKept, "kept\n");
  const std::string strNew = m_folder / "new.txt";
  const std::string strOtherName = (m_folder.Path() / "." / "kept.txt").string();
  Check("the report and the list of runs",
        {{"--output", strKept, "--segments", strKept, m_strSource, m_strDirectory},
         2,
         Quoted("zentor: The report and the --segments file are one file: " + strKept) + "\n",
         {},
         {strKept, m_strSource}});
  // The message names the file as the second option spelled it, here with the added ".".
  Check("the report and the page, by another name",
        {{"--output", strKept, "--html", strOtherName, m_strSource, m_strDirectory},
         2,
         Quoted("zentor: The report and the --html file are one file: " + strOtherName) + "\n",
         {},
         {strKept}});
  // Neither file exists yet, so there is nothing on disk to recognise beforehand. The clash must
  // still be found, and the refused run must leave neither the shared file nor the report behind.
  Check(
      "the list of runs and the page, not there before",
      {{"--output", Output(), "--segments", strNew, "--html", strNew, m_strSource, m_strDirectory},
       2,
       Quoted("zentor: The --segments file and the --html file are one file: " + strNew) + "\n"});
  EXPECT_FALSE(fs::exists(strNew)) << "a file made for the refused run is removed";
  EXPECT_FALSE(fs::exists(Output()));
}

// The filter is matched against file names: a folder in it would make the
// listing show one folder's files and the run compare another's.
TEST_F(ZentorBadInputTest, FilterThatHoldsAFolderIsRefused) {
  WriteFile(fs::path(m_strDirectory) / "sub" / "copy.bin", ReadFile(m_strSource));
  // The filter is refused with and without --subfolders, since searching subfolders does not turn
  // it into a pattern for paths.
  for (const bool bSubfolders : {false, true}) {
    std::vector<std::string> arguments = {"--output", Output(), "--filter", "sub/*"};
    if (bSubfolders) arguments.push_back("--subfolders");
    arguments.insert(arguments.end(), {m_strSource, m_strDirectory});
    // The expected message is a regular expression, so the asterisk, the brackets and the full
    // stop that belong to the text are escaped by hand. Elsewhere Quoted() does this.
    Check(bSubfolders ? "with --subfolders" : "without --subfolders",
          {arguments, 2,
           "zentor: option '--filter' names files, not folders: 'sub/\\*' \\(give the folder as "
           "DIRECTORY\\)\nTry 'zentor --help'\\.\n"});
  }
  EXPECT_FALSE(fs::exists(Output()));
}

// Negative zero equals zero, so it passes a range check from 0 to 1, yet printf-style formatting
// would show it as -0.00. The report has to say 0.00, and the target has to be compared in full.
TEST_F(ZentorBadInputTest, NegativeZeroQuickFilterIsZero) {
  Check("--quick-filter -0", {{"--output", Output(), "--quick-filter", "-0", "--targets-from",
                               List({InDirectory("copy.bin")}), m_strSource},
                              0,
                              "",
                              {Quoted(InDirectory("copy.bin")) + kFullCopyRow},
                              {m_strSource},
                              Output()});
  const std::vector<std::string> report = Lines(ReadFile(Output()));
  // Stops the test here if the report is too short, as the next line reads its fourth entry.
  ASSERT_GE(report.size(), 4u);
  EXPECT_EQ(report[3], "QuickFilter\t0.00");
}

// Paths and numbers are used exactly as given, without trimming or taking just a leading part. A
// path that cannot be read ends with status 1, a value that is not valid with status 2.
TEST_F(ZentorBadInputTest, DirectoriesAndNumbersAreTakenAsWritten) {
  const std::string strMissing = m_folder / "missing";
  // The system's reason in brackets is matched loosely, by any text that is not empty.
  Check("a missing directory",
        {{"--output", Output(), m_strSource, strMissing},
         1,
         Quoted("zentor: Unable to read directory: " + strMissing) + " \\(.+\\)\n"});
  // A file where the directory goes is the run's one target, here the source
  // itself, which its row says.
  Check("a directory that is a file",
        {{"--output", Output(), m_strSource, m_strSource},
         0,
         "",
         {Quoted(m_strSource) + kFullCopyRow + "Same file as the source"},
         {},
         Output()});
  // Windows drops a trailing blank from every path; elsewhere "dir " is a
  // name of its own.
  if (zentor_test::kPosixSystem) {
    // The blank must survive into the message; with it trimmed, the existing directory would be
    // compared and the run would succeed.
    const std::string strBlank = m_strDirectory + " ";
    Check("a directory with a trailing blank that is not there",
          {{"--output", Output(), m_strSource, strBlank},
           1,
           Quoted("zentor: Unable to read directory: " + strBlank) + " \\(.+\\)\n"});
    // Now "dir " exists beside "dir": its own file is compared, not dir's.
    fs::create_directories(strBlank);
    // The file has a name that the directory without the blank does not use, so the row tells
    // which of the two was read.
    WriteFile(fs::path(strBlank) / "blank.bin", ReadFile(m_strSource));
    Check("a directory with a trailing blank", {{"--output", Output(), m_strSource, strBlank},
                                                0,
                                                "",
                                                {"blank\\.bin" + kFullCopyRow},
                                                {m_strSource},
                                                Output()});
  }
  const std::string strWindowMessage =
      "zentor: Comparison window size must be between 16 and 65535 bytes\n";
  // Each text holds a number within the range, 64, 16 and 32, and strtol would accept all three by
  // skipping the leading blank or stopping at the first letter. The whole text has to be a number.
  for (const char* pszWindow : {"64k", "16abc", " 32"}) {
    Check(pszWindow, {{"--output", Output(), "--window", pszWindow, m_strSource, m_strDirectory},
                      2,
                      strWindowMessage});
  }
  Check("a quick filter with trailing text",
        {{"--output", Output(), "--quick-filter", "0.5x", m_strSource, m_strDirectory},
         2,
         "zentor: Quick filter must be between 0 and 1\n"});
}

// A source that cannot be used ends the run with status 1 before any report is made, which the
// check at the end confirms for all four cases together.
TEST_F(ZentorBadInputTest, SourcesThatCannotBeMeasured) {
  const std::string strMissing = m_folder / "missing.txt";
  Check("a missing source",
        {{"--output", Output(), strMissing, m_strDirectory},
         1,
         Quoted("zentor: Unable to open file: " + strMissing + " (No such file or directory)") +
             "\n"});
  Check("a folder as source",
        {{"--output", Output(), m_strDirectory, m_strDirectory},
         1,
         Quoted("zentor: Unable to open file: " + m_strDirectory + " (Is a directory)") + "\n"});
  // The source must be longer than the window: 1000 bytes with the window left at its default are
  // refused, although one whole window would fit.
  const std::string strOneWindow = m_folder / "one-window.txt";
  WriteFile(strOneWindow, TextLikeBytes(1000, 7));
  Check(
      "a source of exactly one window",
      {{"--output", Output(), strOneWindow, m_strDirectory},
       1,
       Quoted("zentor: Comparison window size is too big for the selected file: " + strOneWindow) +
           "\n"});
  const std::string strHuge = m_folder / "huge.bin";
  WriteFile(strHuge, "x");
  // Exactly 2147483648 bytes, the smallest size that is refused. The constant is widened first
  // because shifting a plain int that far does not fit its positive range. Being sparse, the file
  // need not take up that space on disk.
  fs::resize_file(strHuge, std::uintmax_t{1} << 31);  // sparse
  Check("a sparse source of 2 GiB",
        {{"--output", Output(), strHuge, m_strDirectory},
         1,
         Quoted("zentor: File is too large to compare (2 GiB or more): " + strHuge) + "\n"});
  EXPECT_FALSE(fs::exists(Output()));
}

// In contrast to a bad source, a bad target does not end the run: it gets a row in the report and
// a line on standard error, and the exit status becomes 4.
TEST_F(ZentorBadInputTest, TargetsThatCannotBeComparedEndWithStatus4) {
  const std::string strMissing = m_folder / "missing.bin";
  const std::string strHuge = m_folder / "huge.bin";
  WriteFile(strHuge, "x");
  fs::resize_file(strHuge, (std::uintmax_t{1} << 31) + 5);  // sparse
  const std::string strCopy = InDirectory("copy.bin");
  // The failed rows show length 0, cc -1 and four empty statistics between the time and the
  // message. The system's reason for the missing file appears on standard error, while the row
  // holds the message without it.
  Check("every target fails",
        {{"--output", Output(), "--targets-from", List({strMissing, strHuge}), m_strSource},
         4,
         Quoted("zentor: cannot open " + strMissing + ": " + std::strerror(ENOENT) +
                "\nzentor: cannot compare " + strHuge +
                ": File is too large to compare (2 GiB or more): " + strHuge + "\n"),
         {Quoted(strMissing) + "\t0\t-1\\.0000\t1\\.0000\t" + kAnyTime + "\t\t\t\t\t" +
              Quoted("Unable to open file: " + strMissing),
          Quoted(strHuge) + "\t0\t-1\\.0000\t1\\.0000\t" + kAnyTime + "\t\t\t\t\t" +
              Quoted("File is too large to compare (2 GiB or more): " + strHuge)},
         {m_strSource},
         Output()});
  // One failure is enough for status 4, even though the other target is compared in full and its
  // row is written as usual.
  Check("one target of several fails",
        {{"--output", Output(), "--targets-from", List({strCopy, strMissing}), m_strSource},
         4,
         Quoted("zentor: cannot open " + strMissing + ": " + std::strerror(ENOENT)) + "\n",
         {Quoted(strCopy) + kFullCopyRow},
         {m_strSource, strCopy},
         Output()});
}

TEST_F(ZentorBadInputTest, TimeStampedReportsNeverReplaceEachOther) {
  // Reports already at the names of the next few seconds: the run must take
  // another name and leave them alone.
  fs::create_directories(ReportFolder());
  if (zentor_test::kPosixSystem) {
    fs::permissions(ReportFolder(), fs::perms::owner_all, fs::perm_options::replace);
  }
  std::vector<std::string> planted;
  const std::time_t now = std::time(nullptr);
  // Covers the current second and the four after it, so a run that starts within that time finds
  // its first choice of name taken. The names use local time and the report's own pattern; in any
  // other form they would not collide.
  for (int i = 0; i < 5; ++i) {
    const std::time_t when = now + i;
    char szName[64];
    std::strftime(szName, sizeof szName, "%Y_%m_%d_%H_%M_%S.Zentor.txt", std::localtime(&when));
    planted.push_back((fs::path(ReportFolder()) / szName).string());
    WriteFile(planted.back(), "another run's report\n");
  }
  // No --output is given, which makes the program choose a time-stamped name and print the
  // report's path as its first line of output.
  const ProgramRun run = Run({m_strSource, m_strDirectory});
  ASSERT_TRUE(run.end.bExited);
  EXPECT_EQ(run.end.nExitStatus, 0) << run.strErr;
  const std::vector<std::string> lines = Lines(run.strOut, false);
  ASSERT_FALSE(lines.empty());
  const std::string strReport = lines[0];
  // Two ways out are accepted: the plain name of a second that is still free, or the same second
  // with "-2" before the extension.
  EXPECT_TRUE(std::regex_search(strReport, std::regex(R"(_[0-9]{2}(-2)?\.Zentor\.txt$)")))
      << strReport;
  // Checks both the chosen name and the contents, since a planted report could also be damaged by
  // a run that then writes elsewhere.
  for (const std::string& strPlanted : planted) {
    EXPECT_NE(strReport, strPlanted);
    EXPECT_EQ(ReadFile(strPlanted), "another run's report\n") << strPlanted;
  }
  // The fixed count of 13 lines shows that the report was written to its end under the name it
  // settled on.
  EXPECT_EQ(Lines(ReadFile(strReport)).size(), 9u + 4u);
}

}  // namespace
