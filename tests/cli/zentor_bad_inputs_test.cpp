// The zentor program given bad inputs, one table of cases run against the
// built program: each case gives its exit status and its message, leaves the
// files it compares as they were, and any report it writes holds whole rows.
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

#include "tests/cli/zentor_program_fixture.h"
#include "tests/platform/unlistable_folder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using zentor_test::Lines;
using zentor_test::ProgramRun;
using zentor_test::ReadFile;
using zentor_test::Split;
using zentor_test::TextLikeBytes;
using zentor_test::WriteFile;
using zentor_test::ZentorProgramTest;

// What one bad input should give.
struct Outcome {
  Outcome(std::vector<std::string> args, int nStatus, std::string err,
          std::vector<std::string> rows = {}, std::vector<std::string> unchanged = {},
          std::string report = "")
      : arguments(std::move(args)),
        nExitStatus(nStatus),
        strErr(std::move(err)),
        astrRows(std::move(rows)),
        astrUnchanged(std::move(unchanged)),
        strReport(std::move(report)) {}

  std::vector<std::string> arguments;
  int nExitStatus;
  // A pattern for the whole of standard error; with a report, the run's
  // summary line follows it.
  std::string strErr;
  std::vector<std::string> astrRows;       // patterns, each matching one row of the report
  std::vector<std::string> astrUnchanged;  // files that must keep their bytes
  std::string strReport;                   // where the report goes; empty: none is made
};

std::string Quoted(const std::string& strText) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(strText, special, R"(\$&)");
}

class ZentorBadInputTest : public ZentorProgramTest {
 protected:
  std::string Output() const { return m_folder / "report.txt"; }
  std::string InDirectory(const char* pszName) const {
    return (fs::path(m_strDirectory) / pszName).string();
  }
  // A list file naming the paths, one a line.
  std::string List(const std::vector<std::string>& paths) const {
    std::string strText;
    for (const std::string& strPath : paths) strText += strPath + "\n";
    const std::string strList = m_folder / "list.txt";
    WriteFile(strList, strText);
    return strList;
  }
  // The report folder that the program makes below the temporary folder.
  std::string ReportFolder() const {
#ifdef _WIN32
    return m_strReports;
#else
    return m_strReports + "/zentor-" + std::to_string(getuid());
#endif
  }

  void Check(const char* pszWhat, const Outcome& want) {
    SCOPED_TRACE(pszWhat);
    std::map<std::string, std::string> before;
    for (const std::string& strPath : want.astrUnchanged) before[strPath] = ReadFile(strPath);
    const ProgramRun run = Run(want.arguments);
    ASSERT_TRUE(run.end.bExited) << "signal " << run.end.nSignal;
    EXPECT_EQ(run.end.nExitStatus, want.nExitStatus) << run.strErr;
    const std::string strErr =
        want.strErr + (want.strReport.empty()
                           ? ""
                           : "(zentor: no target shares a stretch of [0-9]+ bytes[^\n]*\n)?"
                             "[0-9]+ targets?: [0-9]+ compared[a-z0-9, ]*\n");
    EXPECT_TRUE(std::regex_match(run.strErr, std::regex(strErr)))
        << run.strErr << "\nshould match\n"
        << strErr;
    for (const auto& [strPath, strBytes] : before) {
      EXPECT_TRUE(ReadFile(strPath) == strBytes) << strPath << " changed";
    }
    if (want.strReport.empty()) {
      EXPECT_EQ(run.strOut, "");
      return;
    }
    const std::vector<std::string> report = Lines(ReadFile(want.strReport));
    ASSERT_GE(report.size(), 9u) << want.strReport;
    for (std::size_t i = 9; i < report.size(); ++i) {
      EXPECT_EQ(Split(report[i], '\t').size(), 10u) << report[i];
    }
    for (const std::string& strRow : want.astrRows) {
      const std::regex row(strRow);
      EXPECT_TRUE(
          std::any_of(report.begin() + 9, report.end(),
                      [&](const std::string& strLine) { return std::regex_match(strLine, row); }))
          << "no row matches " << strRow;
    }
  }
};

const std::string kAnyTime = "[0-9]+";
const std::string kFullCopyRow =
    "\t65536\t1\\.0000\t1\\.0000\t" + kAnyTime + "\t1\t65536\t65536\t65536\\.0\t";

TEST_F(ZentorBadInputTest, OutputThatIsAComparedFileIsRefusedBeforeAnythingIsWritten) {
  const std::string strCopy = InDirectory("copy.bin");
  const std::string strMessage = "zentor: The report would replace a file being compared: ";
  const std::vector<std::string> unchanged = {m_strSource, strCopy};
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
  Check("a target of the list",
        {{"--output", strCopy, "--targets-from", List({strCopy}), m_strSource},
         2,
         Quoted(strMessage + strCopy) + "\n",
         {},
         unchanged});
#ifndef _WIN32
  const std::string strLink = m_folder / "link.bin";
  fs::create_hard_link(strCopy, strLink);
  Check("a hard link to a target", {{"--output", strLink, m_strSource, m_strDirectory},
                                    2,
                                    Quoted(strMessage + strLink) + "\n",
                                    {},
                                    unchanged});
#endif
}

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
  Check("the report and the page, by another name",
        {{"--output", strKept, "--html", strOtherName, m_strSource, m_strDirectory},
         2,
         Quoted("zentor: The report and the --html file are one file: " + strOtherName) + "\n",
         {},
         {strKept}});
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
  for (const bool bSubfolders : {false, true}) {
    std::vector<std::string> arguments = {"--output", Output(), "--filter", "sub/*"};
    if (bSubfolders) arguments.push_back("--subfolders");
    arguments.insert(arguments.end(), {m_strSource, m_strDirectory});
    Check(bSubfolders ? "with --subfolders" : "without --subfolders",
          {arguments, 2,
           "zentor: option '--filter' names files, not folders: 'sub/\\*' \\(give the folder as "
           "DIRECTORY\\)\nTry 'zentor --help'\\.\n"});
  }
  EXPECT_FALSE(fs::exists(Output()));
}

TEST_F(ZentorBadInputTest, NegativeZeroQuickFilterIsZero) {
  Check("--quick-filter -0", {{"--output", Output(), "--quick-filter", "-0", "--targets-from",
                               List({InDirectory("copy.bin")}), m_strSource},
                              0,
                              "",
                              {Quoted(InDirectory("copy.bin")) + kFullCopyRow},
                              {m_strSource},
                              Output()});
  const std::vector<std::string> report = Lines(ReadFile(Output()));
  ASSERT_GE(report.size(), 4u);
  EXPECT_EQ(report[3], "QuickFilter\t0.00");
}

TEST_F(ZentorBadInputTest, DirectoriesAndNumbersAreTakenAsWritten) {
  const std::string strMissing = m_folder / "missing";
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
#ifndef _WIN32
  // Windows drops a trailing blank from every path; elsewhere "dir " is a
  // name of its own.
  const std::string strBlank = m_strDirectory + " ";
  Check("a directory with a trailing blank that is not there",
        {{"--output", Output(), m_strSource, strBlank},
         1,
         Quoted("zentor: Unable to read directory: " + strBlank) + " \\(.+\\)\n"});
  // Now "dir " exists beside "dir": its own file is compared, not dir's.
  fs::create_directories(strBlank);
  WriteFile(fs::path(strBlank) / "blank.bin", ReadFile(m_strSource));
  Check("a directory with a trailing blank", {{"--output", Output(), m_strSource, strBlank},
                                              0,
                                              "",
                                              {"blank\\.bin" + kFullCopyRow},
                                              {m_strSource},
                                              Output()});
#endif
  const std::string strWindowMessage =
      "zentor: Comparison window size must be between 16 and 65535 bytes\n";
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
  fs::resize_file(strHuge, std::uintmax_t{1} << 31);  // sparse
  Check("a sparse source of 2 GiB",
        {{"--output", Output(), strHuge, m_strDirectory},
         1,
         Quoted("zentor: File is too large to compare (2 GiB or more): " + strHuge) + "\n"});
  EXPECT_FALSE(fs::exists(Output()));
}

TEST_F(ZentorBadInputTest, TargetsThatCannotBeComparedEndWithStatus4) {
  const std::string strMissing = m_folder / "missing.bin";
  const std::string strHuge = m_folder / "huge.bin";
  WriteFile(strHuge, "x");
  fs::resize_file(strHuge, (std::uintmax_t{1} << 31) + 5);  // sparse
  const std::string strCopy = InDirectory("copy.bin");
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
#ifndef _WIN32
  chmod(ReportFolder().c_str(), 0700);
#endif
  std::vector<std::string> planted;
  const std::time_t now = std::time(nullptr);
  for (int i = 0; i < 5; ++i) {
    const std::time_t when = now + i;
    char szName[64];
    std::strftime(szName, sizeof szName, "%Y_%m_%d_%H_%M_%S.Zentor.txt", std::localtime(&when));
    planted.push_back((fs::path(ReportFolder()) / szName).string());
    WriteFile(planted.back(), "another run's report\n");
  }
  const ProgramRun run = Run({m_strSource, m_strDirectory});
  ASSERT_TRUE(run.end.bExited);
  EXPECT_EQ(run.end.nExitStatus, 0) << run.strErr;
  const std::vector<std::string> lines = Lines(run.strOut, false);
  ASSERT_FALSE(lines.empty());
  const std::string strReport = lines[0];
  EXPECT_TRUE(std::regex_search(strReport, std::regex(R"(_[0-9]{2}(-2)?\.Zentor\.txt$)")))
      << strReport;
  for (const std::string& strPlanted : planted) {
    EXPECT_NE(strReport, strPlanted);
    EXPECT_EQ(ReadFile(strPlanted), "another run's report\n") << strPlanted;
  }
  EXPECT_EQ(Lines(ReadFile(strReport)).size(), 9u + 4u);
}

#ifndef _WIN32

TEST_F(ZentorBadInputTest, FoldersAndNamesThatAreHardToHandle) {
  // A folder below that cannot be listed: named, and the walk goes on.
  for (const char* pszName : {"a", "z"}) {
    fs::create_directories(fs::path(m_strDirectory) / pszName);
    WriteFile(fs::path(m_strDirectory) / pszName / "x.bin", ReadFile(m_strSource));
  }
  {
    const zentor_test::CUnlistableFolder deep(m_strDirectory, "deep");
    Check("a folder that cannot be listed",
          {{"--output", Output(), "--subfolders", "--filter", "x.bin", m_strSource, m_strDirectory},
           4,
           Quoted("zentor: Unable to list folder: " + deep.FirstUnlistable() +
                  " (File name too long)") +
               "\n",
           {"a/x\\.bin" + kFullCopyRow, "z/x\\.bin" + kFullCopyRow},
           {m_strSource},
           Output()});
  }

  // Control characters and bytes that are not UTF-8 stay as they are, but
  // for tabs and line ends, which become '?' so that a row stays a row.
  const fs::path odd = m_folder.Path() / "odd";
  fs::create_directories(odd);
  for (const char* pszName : {"a\x01"
                              "b.bin",
                              "t\tab.bin", "\xff\xfe.bin", "line\nend.bin"}) {
    WriteFile(odd / pszName, ReadFile(m_strSource));
  }
  Check("names with control characters and bytes that are not UTF-8",
        {{"--output", Output(), m_strSource, odd.string()},
         0,
         "",
         {"a\x01"
          "b\\.bin" +
              kFullCopyRow,
          "t\\?ab\\.bin" + kFullCopyRow, "\xff\xfe\\.bin" + kFullCopyRow,
          "line\\?end\\.bin" + kFullCopyRow},
         {m_strSource},
         Output()});

  // A path of about 3000 bytes, within what the system takes.
  fs::path longPath = m_folder.Path();
  while (longPath.string().size() < 3000) longPath /= std::string(200, 'p');
  fs::create_directories(longPath);
  const std::string strLong = (longPath / "long.bin").string();
  WriteFile(strLong, ReadFile(m_strSource));
  Check("a very long path", {{"--output", Output(), "--targets-from", List({strLong}), m_strSource},
                             0,
                             "",
                             {Quoted(strLong) + kFullCopyRow},
                             {m_strSource, strLong},
                             Output()});
}

TEST_F(ZentorBadInputTest, PlantedReportFoldersAreRefusedWithAdvice) {
  const std::string strAdvice = " (remove it, or set TMPDIR to another folder)";
  const std::string strElsewhere = m_folder / "elsewhere";
  fs::create_directories(strElsewhere);
  chmod(strElsewhere.c_str(), 0700);
  fs::create_directory_symlink(strElsewhere, ReportFolder());
  Check("a link", {{m_strSource, m_strDirectory},
                   1,
                   Quoted("zentor: Temporary folder is not a folder (or is a link): " +
                          ReportFolder() + strAdvice) +
                       "\n"});
  EXPECT_TRUE(fs::is_empty(strElsewhere));
  fs::remove(ReportFolder());
  fs::create_directories(ReportFolder());
  chmod(ReportFolder().c_str(), 0777);
  Check("a folder open to others",
        {{m_strSource, m_strDirectory},
         1,
         Quoted("zentor: Temporary folder is open to other users: " + ReportFolder() + strAdvice) +
             "\n"});
  if (geteuid() == 0) {
    chmod(ReportFolder().c_str(), 0700);
    ASSERT_EQ(chown(ReportFolder().c_str(), 65534, 65534), 0);
    Check(
        "a folder of another user",
        {{m_strSource, m_strDirectory},
         1,
         Quoted("zentor: Temporary folder belongs to another user: " + ReportFolder() + strAdvice) +
             "\n"});
  }
  EXPECT_TRUE(fs::is_empty(ReportFolder()));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

// A target larger than the memory the program may still take gets the memory
// message in its row; the run goes on. The sanitizers reserve far more
// address space than such a limit allows, so they do not run this case.
TEST_F(ZentorBadInputTest, TargetThatCannotFitInMemoryGetsTheMemoryMessage) {
  const std::string strHuge = m_folder / "huge.bin";
  WriteFile(strHuge, "x");
  fs::resize_file(strHuge, std::uintmax_t{1} << 30);  // sparse
  const std::string strCopy = InDirectory("copy.bin");
  zentor_test::CProgram program;
  const std::vector<std::string> command = {"/usr/bin/prlimit",
                                            "--as=" + std::to_string(std::uint64_t{512} << 20),
                                            ZENTOR_PROGRAM_PATH,
                                            "--output",
                                            Output(),
                                            "--targets-from",
                                            List({strHuge, strCopy}),
                                            m_strSource};
  ASSERT_TRUE(program.Start(command, m_folder / "out.txt", m_folder / "err.txt"));
  ProgramRun run;
  ASSERT_TRUE(program.Wait(zentor_test::kTimeout, run.end));
  Collect(run);
  ASSERT_TRUE(run.end.bExited);
  EXPECT_EQ(run.end.nExitStatus, 4) << run.strErr;
  const std::vector<std::string> report = Lines(ReadFile(Output()));
  ASSERT_EQ(report.size(), 11u);
  EXPECT_TRUE(std::regex_match(
      report[9],
      std::regex(Quoted(strHuge) + "\t1073741824\t-1\\.0000\t1\\.0000\t" + kAnyTime + "\t\t\t\t\t" +
                 Quoted("Unable to allocate enough memory to load file: " + strHuge))))
      << report[9];
  EXPECT_TRUE(std::regex_match(report[10], std::regex(Quoted(strCopy) + kFullCopyRow)))
      << report[10];
}

// The same job under address-space limits from low to high: the large
// target, once compared at some limit, is compared at every higher one, and
// gets the memory message only below that. Two jobs, since a second thread
// may reserve address space of its own or not, depending on the limit. The
// quick filter of 1 keeps the zero-filled target from its exact pass, which
// would only take time.
TEST_F(ZentorBadInputTest, MemoryRefusalsFollowTheLimitInOrder) {
  const std::string strLarge = m_folder / "large.bin";
  WriteFile(strLarge, "x");
  fs::resize_file(strLarge, std::uintmax_t{96} << 20);  // sparse
  const std::string strList = List({strLarge, InDirectory("copy.bin")});
  const std::regex refused(Quoted(strLarge) + "\t100663296\t-1\\.0000\t1\\.0000\t" + kAnyTime +
                           "\t\t\t\t\tUnable to allocate enough memory.*");
  int nFirstCompared = 0;  // the lowest limit that compared it, in MiB
  for (int nLimit = 100; nLimit <= 250; nLimit += 10) {
    SCOPED_TRACE(nLimit);
    zentor_test::CProgram program;
    const std::vector<std::string> command = {
        "/usr/bin/prlimit",
        "--as=" + std::to_string(std::uint64_t{static_cast<unsigned>(nLimit)} << 20),
        ZENTOR_PROGRAM_PATH,
        "--jobs",
        "2",
        "--quick-filter",
        "1",
        "--output",
        Output(),
        "--targets-from",
        strList,
        m_strSource};
    ASSERT_TRUE(program.Start(command, m_folder / "out.txt", m_folder / "err.txt"));
    ProgramRun run;
    ASSERT_TRUE(program.Wait(zentor_test::kTimeout, run.end));
    Collect(run);
    ASSERT_TRUE(run.end.bExited);
    const std::vector<std::string> report = Lines(ReadFile(Output()));
    ASSERT_EQ(report.size(), 11u) << run.strErr;
    EXPECT_TRUE(
        std::regex_match(report[10], std::regex(Quoted(InDirectory("copy.bin")) + kFullCopyRow)))
        << report[10];
    if (!std::regex_match(report[9], refused)) {
      if (nFirstCompared == 0) nFirstCompared = nLimit;
      EXPECT_EQ(run.end.nExitStatus, 0) << run.strErr;
    } else {
      EXPECT_EQ(nFirstCompared, 0)
          << "compared at " << nFirstCompared << " MiB, refused at " << nLimit << " MiB";
      EXPECT_EQ(run.end.nExitStatus, 4) << run.strErr;
    }
  }
  EXPECT_GT(nFirstCompared, 100) << "refused at the lowest limit";
  EXPECT_NE(nFirstCompared, 0) << "compared at the highest limit";
}

#endif

// The first run holds its report from before it reads its list of targets,
// which it waits for here on standard input; meanwhile a second run naming
// the same report is refused, and the first one's report stays its own.
TEST_F(ZentorBadInputTest, ASecondRunWithTheSameOutputIsRefusedWhileTheFirstWrites) {
  const std::string strFifo = m_folder / "list.fifo";
  ASSERT_EQ(mkfifo(strFifo.c_str(), 0600), 0);
  // Open for both ends, so that the first run's standard input opens at once
  // and ends only when it is closed here.
  const int nList = open(strFifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(nList, 0);
  zentor_test::CProgram first;
  ASSERT_TRUE(first.Start(
      {zentor_test::ProgramPath(), "--output", Output(), "--targets-from", "-", m_strSource},
      m_folder / "first-out.txt", m_folder / "first-err.txt", strFifo));
  const auto deadline = std::chrono::steady_clock::now() + zentor_test::kTimeout;
  const auto isHeld = [&] {
    const int nFile = open(Output().c_str(), O_RDONLY);
    if (nFile < 0) return false;
    const bool bHeld = flock(nFile, LOCK_SH | LOCK_NB) != 0;
    close(nFile);
    return bHeld;
  };
  while (!isHeld() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(isHeld()) << "the first run holds its report";
  Check("a second run",
        {{"--output", Output(), m_strSource, m_strDirectory},
         1,
         Quoted("zentor: Can't use output file: " + Output() + " (another run is writing it)") +
             "\n"});
  const std::string strList = InDirectory("copy.bin") + "\n";
  ASSERT_EQ(write(nList, strList.data(), strList.size()), static_cast<ssize_t>(strList.size()));
  close(nList);
  zentor_test::ProgramEnd end;
  ASSERT_TRUE(first.Wait(zentor_test::kTimeout, end));
  EXPECT_TRUE(end.bExited && end.nExitStatus == 0) << ReadFile(m_folder / "first-err.txt");
  const std::vector<std::string> report = Lines(ReadFile(Output()));
  ASSERT_EQ(report.size(), 10u);
  EXPECT_EQ(report[7], "NumberOfFilesToCompare\t1");
  EXPECT_TRUE(
      std::regex_match(report[9], std::regex(Quoted(InDirectory("copy.bin")) + kFullCopyRow)))
      << report[9];
}

// A write that fails ends the run with its message and status 1, as a
// failed report does; the report keeps the rows written until then, whole.
TEST_F(ZentorBadInputTest, WritesThatFailEndTheRunWithStatus1) {
  const std::string strStandardOutput =
      "zentor: Problem writing standard output \\(No space left on device\\)\n";
  const std::string strFull =
      "zentor: Problem writing output file: /dev/full \\(No space left on device\\)\n";
  struct FullCase {
    const char* pszWhat;
    std::vector<std::string> options;
    bool bStandardOutputFull;
    std::string strErr;
    std::size_t nRows;  // in the report
  };
  const FullCase cases[] = {
      {"the table", {}, true, strStandardOutput, 4},
      {"the rows as JSON",
       {"--json"},
       true,
       strStandardOutput + "Report: " + Quoted(Output()) + "\n",
       1},
      {"the list of runs", {"--segments", "/dev/full"}, false, strFull, 1},
      {"the page", {"--html", "/dev/full"}, false, strFull, 4},
  };
  for (const FullCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    fs::remove(Output());
    std::vector<std::string> command = {zentor_test::ProgramPath(), "--jobs", "1", "--output",
                                        Output()};
    command.insert(command.end(), c.options.begin(), c.options.end());
    command.insert(command.end(), {m_strSource, m_strDirectory});
    zentor_test::CProgram program;
    ASSERT_TRUE(program.Start(command, c.bStandardOutputFull ? "/dev/full" : m_folder / "out.txt",
                              m_folder / "err.txt"));
    ProgramRun run;
    ASSERT_TRUE(program.Wait(zentor_test::kTimeout, run.end));
    run.strErr = ReadFile(m_folder / "err.txt");
    ASSERT_TRUE(run.end.bExited);
    EXPECT_EQ(run.end.nExitStatus, 1);
    EXPECT_TRUE(std::regex_match(run.strErr, std::regex(c.strErr))) << run.strErr;
    const std::vector<std::string> report = Lines(ReadFile(Output()));
    EXPECT_EQ(report.size(), 9u + c.nRows);
    for (std::size_t i = 9; i < report.size(); ++i) {
      EXPECT_EQ(Split(report[i], '\t').size(), 10u) << report[i];
    }
  }
}

// Standard output whose reader has gone (a pipe into "head" that ended) with
// the pipe signal ignored: the run ends without a word; with the rows as
// JSON it stops after the row it could not hand on, as a stop does.
TEST_F(ZentorBadInputTest, StandardOutputClosedByItsReaderEndsTheRunQuietly) {
  for (const bool bJson : {true, false}) {
    SCOPED_TRACE(bJson ? "JSON rows" : "table");
    fs::remove(Output());
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    std::vector<std::string> command = {zentor_test::ProgramPath(), "--jobs", "1", "--output",
                                        Output()};
    if (bJson) command.push_back("--json");
    command.insert(command.end(), {m_strSource, m_strDirectory});
    zentor_test::CProgram program;
    program.SetStandardOutput(pipeEnds[1]);
    // An ignored signal stays ignored in the program started.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    const bool bStarted = program.Start(command, "", m_folder / "err.txt");
    sigaction(SIGPIPE, &previous, nullptr);
    close(pipeEnds[1]);
    ASSERT_TRUE(bStarted);
    ProgramRun run;
    ASSERT_TRUE(program.Wait(zentor_test::kTimeout, run.end));
    run.strErr = ReadFile(m_folder / "err.txt");
    ASSERT_TRUE(run.end.bExited) << "signal " << run.end.nSignal;
    EXPECT_EQ(run.end.nExitStatus, bJson ? 3 : 0);
    EXPECT_EQ(run.strErr, bJson ? "Report: " + Output() + "\n" : "");
    EXPECT_EQ(Lines(ReadFile(Output())).size(), 9u + (bJson ? 1u : 4u));
  }
}

// Pseudo-files report a size of 0 but hold text: they are read to their end.
TEST_F(ZentorBadInputTest, PseudoFilesAreReadToTheirEnd) {
  const std::string strAnyFullRow = "\t[1-9][0-9]*(\t[^\t]+){7}\t";
  Check("as targets", {{"--output", Output(), "--window", "16", "--targets-from",
                        List({"/proc/self/maps", "/proc/cpuinfo"}), m_strSource},
                       0,
                       "",
                       {"/proc/self/maps" + strAnyFullRow, "/proc/cpuinfo" + strAnyFullRow},
                       {m_strSource},
                       Output()});
  Check("as the source",
        {{"--output", Output(), "--window", "16", "/proc/self/status", m_strDirectory},
         0,
         "",
         {"copy\\.bin\t65536\t.*"},
         {},
         Output()});
  const std::vector<std::string> report = Lines(ReadFile(Output()));
  ASSERT_GE(report.size(), 6u);
  EXPECT_TRUE(std::regex_match(report[5], std::regex("SourceFileToCompareLen\t[1-9][0-9]*")))
      << report[5];
}

// More files below the directory than the main window's list box takes: the
// command line compares every one, in name order, and says nothing.
TEST_F(ZentorBadInputTest, SubfoldersTakeEveryFileOfTheTree) {
  constexpr int kFiles = 65540;
  const fs::path tree = m_folder.Path() / "tree";
  // Folders made out of name order, files of each folder likewise.
  const char* folders[] = {"c", "a", "b"};
  for (int i = 0; i < kFiles; ++i) {
    const int nFile = kFiles - 1 - i;
    const fs::path folder = tree / folders[nFile % 3];
    if (i < 3) fs::create_directories(folder);
    char szName[32];
    std::snprintf(szName, sizeof szName, "x%05d.bin", nFile);
    WriteFile(folder / szName, "");
  }
  Check("65540 files", {{"--output", Output(), "--subfolders", m_strSource, tree.string()},
                        0,
                        "",
                        {"a/x00001\\.bin\t0\t.*", "c/x65538\\.bin\t0\t.*"},
                        {m_strSource},
                        Output()});
  const std::vector<std::string> report = Lines(ReadFile(Output()));
  ASSERT_EQ(report.size(), 9u + kFiles);
  std::vector<std::string> files;
  for (std::size_t i = 9; i < report.size(); ++i) files.push_back(Split(report[i], '\t')[0]);
  EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
  EXPECT_EQ(files.front(), "a/x00001.bin");
  EXPECT_EQ(files.back(), "c/x65538.bin");
}

// No output is written through a symbolic link, whichever it is; the file the
// link leads to keeps its bytes.
TEST_F(ZentorBadInputTest, OutputsThatAreLinksAreRefusedAlike) {
  const std::string strElsewhere = m_folder / "elsewhere.txt";
  WriteFile(strElsewhere, "elsewhere\n");
  const std::string strLink = m_folder / "link.txt";
  fs::create_symlink(strElsewhere, strLink);
  const std::string strMessage = "zentor: Can't create output file: " + strLink +
                                 " (a symbolic link, which outputs do not follow)\n";
  for (const char* pszOption : {"--output", "--segments", "--html"}) {
    std::vector<std::string> arguments = {pszOption, strLink};
    if (std::string(pszOption) != "--output")
      arguments.insert(arguments.end(), {"--output", Output()});
    arguments.insert(arguments.end(), {m_strSource, m_strDirectory});
    Check(pszOption, {arguments, 1, Quoted(strMessage), {}, {strElsewhere}});
    EXPECT_FALSE(fs::exists(Output()));
  }
}

// With nothing registered for ".xls" the run is done and the report written,
// but the user asked for it to be opened: that is said plainly and fails.
TEST_F(ZentorBadInputTest, OpenWithNothingRegisteredSaysSoAndFails) {
  const std::string strEmpty = m_folder / "desktop";
  fs::create_directories(strEmpty);
  for (const char* pszName :
       {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
    const char* pszValue = std::getenv(pszName);
    m_savedVariables.emplace_back(pszName, pszValue ? pszValue : "", pszValue != nullptr);
    SetVariable(pszName, strEmpty.c_str());
  }
  Check("--open",
        {{"--open", "--output", Output(), "--targets-from", List({InDirectory("copy.bin")}),
          m_strSource},
         1,
         Quoted("zentor: No program is registered to open .xls files; the report is " + Output()) +
             "\n",
         {Quoted(InDirectory("copy.bin")) + kFullCopyRow},
         {m_strSource},
         Output()});
}

// Many small targets: every one gets its row.
TEST_F(ZentorBadInputTest, AFolderOfTwentyThousandSmallFiles) {
  constexpr int kFiles = 20000;
  const fs::path many = m_folder.Path() / "many";
  fs::create_directories(many);
  const std::string strSource = m_folder / "small-source.txt";
  const std::string strText = TextLikeBytes(300, 11);
  WriteFile(strSource, strText);
  for (int i = 0; i < kFiles; ++i) {
    char szName[32];
    std::snprintf(szName, sizeof szName, "f%05d.txt", i);
    WriteFile(many / szName,
              i % 2 == 0 ? strText : TextLikeBytes(300, static_cast<std::uint32_t>(i)));
  }
  Check("twenty thousand files",
        {{"--output", Output(), "--window", "16", strSource, many.string()},
         0,
         "",
         {"f00000\\.txt\t300\t1\\.0000\t1\\.0000\t.*", "f19999\\.txt\t300\t.*"},
         {strSource},
         Output()});
  EXPECT_EQ(Lines(ReadFile(Output())).size(), 9u + kFiles);
}

#endif

}  // namespace
