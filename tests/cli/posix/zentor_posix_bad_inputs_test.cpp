// The zentor program given bad inputs that only POSIX systems have: folders
// that cannot be listed, names with odd bytes, very long paths, planted
// report folders (a link, one open to others, one of another user), memory
// limits, a report another run holds, full devices and closed pipes,
// pseudo-files, outputs that are links, nothing registered to open a report,
// and folders of many small files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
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

// A source that memory cannot hold is refused in words that name what ran
// out: its bytes, or (once they are in) the index built from them, which
// takes many times the source's size. No report either way.
TEST_F(ZentorBadInputTest, ASourceThatDoesNotFitSaysWhatRanOut) {
  struct Case {
    std::uintmax_t nSourceBytes;
    const char* pszRanOut;
  };
  for (const Case& c :
       {Case{std::uintmax_t{1} << 30, "load"}, Case{std::uintmax_t{64} << 20, "index"}}) {
    SCOPED_TRACE(c.pszRanOut);
    const std::string strSource = m_folder / "large-source.bin";
    WriteFile(strSource, "x");
    fs::resize_file(strSource, c.nSourceBytes);  // sparse
    zentor_test::CProgram program;
    const std::vector<std::string> command = {"/usr/bin/prlimit",
                                              "--as=" + std::to_string(std::uint64_t{512} << 20),
                                              ZENTOR_PROGRAM_PATH,
                                              "--output",
                                              Output(),
                                              strSource,
                                              m_strDirectory};
    ASSERT_TRUE(program.Start(command, m_folder / "out.txt", m_folder / "err.txt"));
    ProgramRun run;
    ASSERT_TRUE(program.Wait(zentor_test::kTimeout, run.end));
    Collect(run);
    ASSERT_TRUE(run.end.bExited);
    EXPECT_EQ(run.end.nExitStatus, 1);
    EXPECT_EQ(run.strErr, std::string("zentor: Unable to allocate enough memory to ") +
                              c.pszRanOut + " file: " + strSource + "\n");
    EXPECT_FALSE(fs::exists(Output()));
  }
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

// Standard output whose reader has gone (a pipe into "head" that ended), the
// pipe signal left at its default action: the program does not die of it.
// The table's run ends without a word; with the rows (or pairs) as JSON or
// the list of runs there, the run stops after the row it could not hand on,
// as a stop does, with its report whole and named on standard error.
TEST_F(ZentorBadInputTest, StandardOutputClosedByItsReaderEndsTheRunQuietly) {
  const struct {
    const char* pszWhat;
    std::vector<std::string> options;
    int nExitStatus;
    bool bReportNamed;
    std::size_t nHeaderLines;  // of the report, before its rows
    std::size_t nCells;        // of each row
  } cases[] = {
      {"the table", {}, 0, false, 9, 10},
      {"JSON rows", {"--json"}, 3, true, 9, 10},
      {"the list of runs", {"--segments", "-"}, 3, true, 9, 10},
      // The line it could not hand on is tiny.bin's, too short to pair, which
      // comes before the pairs: the pairs file keeps its eight header lines,
      // the last of them naming the seven columns.
      {"all pairs as JSON", {"--all-pairs", "--json"}, 3, true, 7, 7},
  };
  struct sigaction defaultAction {};
  struct sigaction previous {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    fs::remove(Output());
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    std::vector<std::string> command = {zentor_test::ProgramPath(), "--jobs", "1", "--output",
                                        Output()};
    command.insert(command.end(), c.options.begin(), c.options.end());
    if (c.nCells == 10) command.push_back(m_strSource);
    command.push_back(m_strDirectory);
    zentor_test::CProgram program;
    program.SetStandardOutput(pipeEnds[1]);
    // The program started gets the action this process has.
    sigaction(SIGPIPE, &defaultAction, &previous);
    const bool bStarted = program.Start(command, "", m_folder / "err.txt");
    sigaction(SIGPIPE, &previous, nullptr);
    close(pipeEnds[1]);
    ASSERT_TRUE(bStarted);
    ProgramRun run;
    ASSERT_TRUE(program.Wait(zentor_test::kTimeout, run.end));
    run.strErr = ReadFile(m_folder / "err.txt");
    ASSERT_TRUE(run.end.bExited) << "signal " << run.end.nSignal;
    EXPECT_EQ(run.end.nExitStatus, c.nExitStatus);
    EXPECT_EQ(run.strErr, c.bReportNamed ? "Report: " + Output() + "\n" : "");
    const std::vector<std::string> report = Lines(ReadFile(Output()));
    ASSERT_GT(report.size(), c.nHeaderLines) << "at least the row that could not be handed on";
    if (c.nExitStatus == 0) {
      EXPECT_EQ(report.size(), c.nHeaderLines + 4) << "every row";
    }
    for (std::size_t i = c.nHeaderLines; i < report.size(); ++i) {
      EXPECT_EQ(Split(report[i], '\t').size(), c.nCells) << report[i];
    }
  }
}

// What a first run meets: a list that never ends, a report inside the
// folder it compares, names without a dot below the folder, and the source
// among its own targets.
TEST_F(ZentorBadInputTest, FirstRunsEndAsTheyShould) {
  WriteFile(fs::path(m_strDirectory) / "sub" / "README", "no dot in this name\n");
  const std::string strOwn = InDirectory("own.tsv");
  const std::string strTooLong =
      "zentor: The list of targets is too long \\(more than 256 MiB or 10000000 names\\): "
      "/dev/zero\n";
  const std::string strSub = "sub/";
  const struct {
    const char* pszWhat;
    std::vector<std::string> arguments;
    int nExitStatus;
    std::string strErr;              // a pattern for the whole of standard error
    std::vector<std::string> files;  // the report's rows, by their first cell
  } cases[] = {
      {"a list that never ends",
       {"--targets-from", "/dev/zero", m_strSource},
       1,
       "zentor: The list of targets holds a NUL byte \\(use --null for NUL-separated names\\): "
       "/dev/zero\n",
       {}},
      {"NUL-separated", {"--null", "--targets-from", "/dev/zero", m_strSource}, 1, strTooLong, {}},
      {"all pairs", {"--all-pairs", "--null", "--targets-from", "/dev/zero"}, 1, strTooLong, {}},
      {"the report new in the folder compared",
       {"--output", strOwn, m_strSource, m_strDirectory},
       0,
       "4 targets: 4 compared\n",
       {"copy.bin", "Other.bin", "part.bin", "tiny.bin"}},
      {"below the folder without --filter",
       {"--output", Output(), "-r", m_strSource, m_strDirectory},
       0,
       "6 targets: 6 compared\n",
       {"copy.bin", "Other.bin", "part.bin", strSub + "deep.bin", strSub + "README", "tiny.bin"}},
      {"below the folder with --filter *.*",
       {"--output", Output(), "-r", "--filter", "*.*", m_strSource, m_strDirectory},
       0,
       "5 targets: 5 compared; 1 file left out by --filter\n",
       {"copy.bin", "Other.bin", "part.bin", strSub + "deep.bin", "tiny.bin"}},
      {"in the folder with --filter",
       {"--output", Output(), "--filter", "c*", m_strSource, m_strDirectory},
       0,
       "1 target: 1 compared; 3 files left out by --filter\n",
       {"copy.bin"}},
      {"the source and its copy among the targets",
       {"--output", Output(), "--targets-from",
        List({m_strSource, InDirectory("copy.bin"), InDirectory("Other.bin")}), m_strSource},
       0,
       "zentor: no target apart from the source and its copies shares a stretch of 1000 bytes "
       "with the source; a smaller --window finds shorter ones \\(32 to 64 suit text\\)\n"
       "3 targets: 3 compared\n",
       {m_strSource, InDirectory("copy.bin"), InDirectory("Other.bin")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    fs::remove(Output());
    fs::remove(strOwn);
    const ProgramRun run = Run(c.arguments);
    ASSERT_TRUE(run.end.bExited) << "signal " << run.end.nSignal;
    EXPECT_EQ(run.end.nExitStatus, c.nExitStatus) << run.strErr;
    EXPECT_TRUE(std::regex_match(run.strErr, std::regex(c.strErr))) << run.strErr;
    if (c.files.empty()) continue;
    const std::string strReport = c.arguments[1];
    std::vector<std::string> files;
    const std::vector<std::string> report = Lines(ReadFile(strReport));
    for (std::size_t i = 9; i < report.size(); ++i) files.push_back(Split(report[i], '\t')[0]);
    EXPECT_EQ(files, c.files);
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

}  // namespace
