// The zentor program given bad inputs that only POSIX systems have: folders
// that cannot be listed, names with odd bytes, very long paths, planted
// report folders (a link, one open to others, one of another user), a memory
// limit, and a folder of many small files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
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

}  // namespace
