// The zentor program given bad inputs, one table of cases run against the
// built program: each case gives its exit status and its message, leaves the
// files it compares as they were, and any report it writes holds whole rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/zentor_program_fixture.h"
#include "tests/platform/unlistable_folder.h"

#ifndef _WIN32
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
  std::string strErr;                      // a pattern for the whole of standard error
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
    EXPECT_TRUE(std::regex_match(run.strErr, std::regex(want.strErr)))
        << run.strErr << "\nshould match\n"
        << want.strErr;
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
  const std::string strMessage = "The report would replace a file being compared: ";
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

TEST_F(ZentorBadInputTest, DirectoriesAndNumbersAreTakenAsWritten) {
  const std::string strMissing = m_folder / "missing";
  Check("a missing directory", {{"--output", Output(), m_strSource, strMissing},
                                1,
                                Quoted("Unable to read directory: " + strMissing) + " \\(.+\\)\n"});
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
         Quoted("Unable to read directory: " + strBlank) + " \\(.+\\)\n"});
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
      "Comparison window size must be between 16 and 65535 bytes\n";
  for (const char* pszWindow : {"64k", "16abc", " 32"}) {
    Check(pszWindow, {{"--output", Output(), "--window", pszWindow, m_strSource, m_strDirectory},
                      2,
                      strWindowMessage});
  }
  Check("a quick filter with trailing text",
        {{"--output", Output(), "--quick-filter", "0.5x", m_strSource, m_strDirectory},
         2,
         "Quick filter must be between 0 and 1\n"});
}

TEST_F(ZentorBadInputTest, SourcesThatCannotBeMeasured) {
  const std::string strOneWindow = m_folder / "one-window.txt";
  WriteFile(strOneWindow, TextLikeBytes(1000, 7));
  Check(
      "a source of exactly one window",
      {{"--output", Output(), strOneWindow, m_strDirectory},
       1,
       Quoted("Comparison window size is too big for the selected file: " + strOneWindow) + "\n"});
  const std::string strHuge = m_folder / "huge.bin";
  WriteFile(strHuge, "x");
  fs::resize_file(strHuge, std::uintmax_t{1} << 31);  // sparse
  Check("a sparse source of 2 GiB",
        {{"--output", Output(), strHuge, m_strDirectory},
         1,
         Quoted("File is too large to compare (2 GiB or more): " + strHuge) + "\n"});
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
         "",
         {Quoted(strMissing) + "\t0\t-1\\.0000\t1\\.0000\t" + kAnyTime + "\t\t\t\t\t" +
              Quoted("Unable to open file: " + strMissing),
          Quoted(strHuge) + "\t0\t-1\\.0000\t1\\.0000\t" + kAnyTime + "\t\t\t\t\t" +
              Quoted("File is too large to compare (2 GiB or more): " + strHuge)},
         {m_strSource},
         Output()});
  Check("one target of several fails",
        {{"--output", Output(), "--targets-from", List({strCopy, strMissing}), m_strSource},
         4,
         "",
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
           Quoted("Unable to list folder: " + deep.FirstUnlistable() + " (File name too long)") +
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
  Check("a link",
        {{m_strSource, m_strDirectory},
         1,
         Quoted("Temporary folder is not a folder (or is a link): " + ReportFolder() + strAdvice) +
             "\n"});
  EXPECT_TRUE(fs::is_empty(strElsewhere));
  fs::remove(ReportFolder());
  fs::create_directories(ReportFolder());
  chmod(ReportFolder().c_str(), 0777);
  Check("a folder open to others",
        {{m_strSource, m_strDirectory},
         1,
         Quoted("Temporary folder is open to other users: " + ReportFolder() + strAdvice) + "\n"});
  if (geteuid() == 0) {
    chmod(ReportFolder().c_str(), 0700);
    ASSERT_EQ(chown(ReportFolder().c_str(), 65534, 65534), 0);
    Check(
        "a folder of another user",
        {{m_strSource, m_strDirectory},
         1,
         Quoted("Temporary folder belongs to another user: " + ReportFolder() + strAdvice) + "\n"});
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

#endif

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
