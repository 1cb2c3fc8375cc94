// The modes of the files a run creates: a file at a path the user named
// (the report, the list of shared runs, the pages, the pairs file) gets 0666
// less the umask; a file that zentor names itself in the shared temporary
// folder (the time-stamped report or pairs file) is private (0600), in a
// folder of its owner's alone (0700). The umask 027 tells the two apart from
// each other and from a fixed 0644.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/zentor_program_fixture.h"

namespace {

namespace fs = std::filesystem;
using zentor_test::ProgramRun;
using zentor_test::ZentorProgramTest;

constexpr mode_t kUmask = 027;
constexpr mode_t kUsual = 0666 & ~kUmask;
constexpr mode_t kPrivate = 0600;

mode_t ModeOf(const std::string& strPath) {
  struct stat st {};
  if (stat(strPath.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

class ZentorFileModesTest : public ZentorProgramTest {
 protected:
  void SetUp() override {
    ZentorProgramTest::SetUp();
    m_nSavedUmask = umask(kUmask);  // the program started next inherits it
  }
  void TearDown() override {
    umask(m_nSavedUmask);
    ZentorProgramTest::TearDown();
  }
  mode_t m_nSavedUmask = 0;
};

TEST_F(ZentorFileModesTest, NamedFilesGetTheUsualModeAndTimeStampedOnesArePrivate) {
  const std::string strFolder = m_folder.Path().string();
  struct Case {
    const char* pszWhat;
    std::vector<std::string> arguments;
    std::vector<std::string> named;  // files named on the command line: the usual mode
    bool bTimeStamped;               // one file of the program's own name: private
  };
  const Case cases[] = {
      {"a named report",
       {"-o", strFolder + "/named.txt", m_strSource, m_strDirectory},
       {strFolder + "/named.txt"},
       false},
      {"--segments and --html beside a time-stamped report",
       {"--segments", strFolder + "/runs.txt", "--html", strFolder + "/page.html", m_strSource,
        m_strDirectory},
       {strFolder + "/runs.txt", strFolder + "/page.html"},
       true},
      {"a named pairs file and the all-pairs page",
       {"--all-pairs", "-o", strFolder + "/pairs.txt", "--html", strFolder + "/pairs.html",
        m_strDirectory},
       {strFolder + "/pairs.txt", strFolder + "/pairs.html"},
       false},
      {"a time-stamped pairs file", {"--all-pairs", m_strDirectory}, {}, true},
  };
  for (const Case& c : cases) {
    for (const std::string& strFile : ReportFiles()) fs::remove(strFile);
    const ProgramRun run = Run(c.arguments);
    ASSERT_EQ(run.end.nExitStatus, 0) << c.pszWhat << ": " << run.strErr;
    for (const std::string& strPath : c.named) {
      EXPECT_EQ(ModeOf(strPath), kUsual) << c.pszWhat << ": " << strPath;
    }
    const std::vector<std::string> own = ReportFiles();
    ASSERT_EQ(own.size(), c.bTimeStamped ? 1u : 0u) << c.pszWhat;
    for (const std::string& strPath : own) {
      EXPECT_EQ(ModeOf(strPath), kPrivate) << c.pszWhat << ": " << strPath;
      EXPECT_EQ(ModeOf(fs::path(strPath).parent_path().string()), 0700u) << c.pszWhat;
    }
  }
}

}  // namespace
