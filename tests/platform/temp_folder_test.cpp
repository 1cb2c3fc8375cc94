// Report folder and report files: the folder is usable, reports are text files
// with the system's line ends, and on Linux the private folder refuses links,
// foreign owners and open modes, and a report never follows a link.
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/file_system.h"
#include "tests/platform/scratch_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using zentor_test::ReadFile;
using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

// Runs against the environment as it stands, whereas PrivateTempFolderTest below points $TMPDIR at
// a folder of its own. The first check is an ASSERT because the folder name is only worth looking
// at after success; a failure prints the message that GetTempFolder gave.
TEST(TempFolderTest, GivesAnExistingFolder) {
  std::string strFolder;
  std::string strMessage;
  ASSERT_TRUE(zentor::GetTempFolder(strFolder, strMessage)) << strMessage;
  EXPECT_FALSE(strFolder.empty());
  EXPECT_TRUE(zentor::FileExists(strFolder.c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(strFolder));
}

TEST(ReportFileTest, WritesTextLinesWithTheSystemsLineEnds) {
  ScratchFolder folder;
  const std::string strPath = folder / "2024_03_05_14_07_09.Zentor.txt";
  std::FILE* pFile = zentor::CreateReportFile(strPath.c_str());
  ASSERT_NE(pFile, nullptr);
  std::fputs("a\tb\nc\n", pFile);
  // Closing flushes the stream, so the file has to be closed before it is read back, and a failed
  // flush shows up here. ReadFile opens in binary mode, so it hides no line end translation.
  ASSERT_EQ(std::fclose(pFile), 0);
#ifdef _WIN32
  EXPECT_EQ(ReadFile(strPath), "a\tb\r\nc\r\n");
#else
  EXPECT_EQ(ReadFile(strPath), "a\tb\nc\n");
#endif
}

TEST(ReportFileTest, EmptiesAnExistingFile) {
  ScratchFolder folder;
  const std::string strPath = folder / "report.txt";
  // The old text has 26 bytes and the new one 3, so a file that was overwritten without being
  // emptied would still show the old tail.
  WriteFile(strPath, "an older and longer report");
  std::FILE* pFile = zentor::CreateReportFile(strPath.c_str());
  ASSERT_NE(pFile, nullptr);
  std::fputs("new", pFile);
  ASSERT_EQ(std::fclose(pFile), 0);
  EXPECT_EQ(ReadFile(strPath), "new");
}

TEST(ReportFileTest, FailsWhereNoFileCanBeCreated) {
  ScratchFolder folder;
  // Three ways to fail: the parent folder does not exist, the path is itself a folder, and the
  // path is null. The first also shows that missing parents are not created.
  EXPECT_EQ(zentor::CreateReportFile((folder / "missing/report.txt").c_str()), nullptr);
  EXPECT_EQ(zentor::CreateReportFile(folder.Path().string().c_str()), nullptr);
  EXPECT_EQ(zentor::CreateReportFile(nullptr), nullptr);
}

#ifndef _WIN32
// Points $TMPDIR at a scratch folder for one test and restores it afterwards.
class PrivateTempFolderTest : public ::testing::Test {
 protected:
  // The old value is copied into a string because the pointer from getenv may not survive the
  // setenv below. The flag keeps an unset variable apart from an empty one. m_strPrivate is only
  // the expected path, such as <base>/zentor-1000 for user 1000; nothing is created there yet.
  void SetUp() override {
    const char* pszOld = std::getenv("TMPDIR");
    m_bHadTmpDir = pszOld != nullptr;
    if (m_bHadTmpDir) m_strOldTmpDir = pszOld;
    setenv("TMPDIR", m_base.Path().c_str(), 1);
    m_strPrivate = m_base / ("zentor-" + std::to_string(getuid()));
  }
  void TearDown() override {
    if (m_bHadTmpDir) {
      setenv("TMPDIR", m_strOldTmpDir.c_str(), 1);
    } else {
      // Setting an empty value instead would leave the variable defined for later tests in the
      // same process.
      unsetenv("TMPDIR");
    }
  }

  bool Get(std::string& strFolder, std::string& strMessage) {
    return zentor::GetTempFolder(strFolder, strMessage);
  }

  // GoogleTest builds a new fixture object for each test, so the base folder starts empty. It is
  // removed by the destructor, after TearDown has turned $TMPDIR away from it.
  ScratchFolder m_base;
  std::string m_strPrivate;
  std::string m_strOldTmpDir;
  bool m_bHadTmpDir = false;
};

TEST_F(PrivateTempFolderTest, CreatesAPrivateFolderOnce) {
  std::string strFolder;
  std::string strMessage;
  ASSERT_TRUE(Get(strFolder, strMessage)) << strMessage;
  EXPECT_EQ(strFolder, m_strPrivate);
  struct stat st {};
  // lstat does not follow a link, so a link to a folder would fail the S_ISDIR check below instead
  // of passing as its target.
  ASSERT_EQ(lstat(strFolder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());

  // The file marks the folder: if the second call removed and remade the folder instead of
  // accepting it, the file would be gone.
  WriteFile(m_strPrivate + "/kept.txt", "x");
  std::string strAgain;
  ASSERT_TRUE(Get(strAgain, strMessage)) << strMessage;
  EXPECT_EQ(strAgain, strFolder);
  EXPECT_TRUE(zentor::FileExists((m_strPrivate + "/kept.txt").c_str()));
}

TEST_F(PrivateTempFolderTest, TrailingSlashesOfTmpDirAreDropped) {
  // With a base of /x the variable is "/x//", and the result must be /x/zentor-<uid>, compared as
  // text and not merely as the same place.
  setenv("TMPDIR", (m_base.Path().string() + "//").c_str(), 1);
  std::string strFolder;
  std::string strMessage;
  ASSERT_TRUE(Get(strFolder, strMessage)) << strMessage;
  EXPECT_EQ(strFolder, m_strPrivate);
}

// Each refusal says what to do about it.
const std::string kAdvice = " (remove it, or set TMPDIR to another folder)";

// This test leaves the scratch folder and uses the real /tmp, so a folder of that name already
// there must itself pass the checks on type, owner and mode.
TEST_F(PrivateTempFolderTest, EmptyTmpDirMeansTmp) {
  setenv("TMPDIR", "", 1);
  std::string strFolder;
  std::string strMessage;
  ASSERT_TRUE(Get(strFolder, strMessage)) << strMessage;
  EXPECT_EQ(strFolder, "/tmp/zentor-" + std::to_string(getuid()));
}

TEST_F(PrivateTempFolderTest, RefusesWhatIsNotOurPrivateFolder) {
  struct Case {
    const char* pszWhat;
    // Plain function pointers: the lambdas capture nothing and get both paths as arguments.
    void (*make)(const std::string& strPath, const std::string& strElsewhere);
    const char* pszMessage;
  };
  const Case kCases[] = {
      {"a link to a folder",
       [](const std::string& strPath, const std::string& strElsewhere) {
         std::filesystem::create_directory(strElsewhere);
         // The link's target is made acceptable in owner and mode, so the link itself is the only
         // ground for refusal.
         chmod(strElsewhere.c_str(), 0700);
         std::filesystem::create_directory_symlink(strElsewhere, strPath);
       },
       "Temporary folder is not a folder (or is a link): "},
      {"a file", [](const std::string& strPath, const std::string&) { WriteFile(strPath, "x"); },
       "Temporary folder is not a folder (or is a link): "},
      {"a folder open to others",
       [](const std::string& strPath, const std::string&) {
         std::filesystem::create_directory(strPath);
         // The mode is set by chmod because the umask applies to create_directory: under a umask
         // of 077 the folder would come out as 0700 and be accepted.
         chmod(strPath.c_str(), 0755);
       },
       "Temporary folder is open to other users: "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    // Clears what the previous case left at both paths. For a link, remove_all deletes the link
    // and not its target, which is why the target is removed separately.
    std::filesystem::remove_all(m_strPrivate);
    std::filesystem::remove_all(m_base / "elsewhere");
    c.make(m_strPrivate, m_base / "elsewhere");
    // A marker value, to show that a refusal leaves the caller's folder string untouched.
    std::string strFolder = "unchanged";
    std::string strMessage;
    EXPECT_FALSE(Get(strFolder, strMessage));
    EXPECT_EQ(strFolder, "unchanged");
    EXPECT_EQ(strMessage, c.pszMessage + m_strPrivate + kAdvice);
  }
}

TEST_F(PrivateTempFolderTest, RefusesAFolderOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a folder away";
  std::filesystem::create_directory(m_strPrivate);
  chmod(m_strPrivate.c_str(), 0700);
  // The mode is already 0700, so the owner is the only thing wrong. The new owner just has to be
  // someone other than the superuser running the test.
  ASSERT_EQ(chown(m_strPrivate.c_str(), 65534, 65534), 0);
  std::string strFolder;
  std::string strMessage;
  EXPECT_FALSE(Get(strFolder, strMessage));
  EXPECT_EQ(strMessage, "Temporary folder belongs to another user: " + m_strPrivate + kAdvice);
}

TEST_F(PrivateTempFolderTest, ReportsWhenTheFolderCannotBeCreated) {
  setenv("TMPDIR", (m_base / "missing").c_str(), 1);
  std::string strFolder;
  std::string strMessage;
  EXPECT_FALSE(Get(strFolder, strMessage));
  // rfind with position 0 tests for a prefix, so the user number and whatever follows the path are
  // left open.
  EXPECT_EQ(
      strMessage.rfind("Unable to create temporary folder: " + (m_base / "missing/zentor-"), 0), 0u)
      << strMessage;
}

// A file the user names gets the usual mode (0666 less the umask); one the
// program names itself in the shared folder is its owner's alone. Neither
// follows a link.
TEST(PrivateReportFileTest, ModesFollowWhoNamedTheFileAndNoLinkIsFollowed) {
  ScratchFolder folder;
  // A umask of 027 tells the two modes apart: 0666 becomes 0640, while 0600 stays 0600. The umask
  // belongs to the whole process, so it is put back before the first ASSERT, which could leave the
  // test early.
  const mode_t nOldMask = umask(027);
  const std::string strReport = folder / "report.txt";
  std::FILE* pFile = zentor::CreateReportFile(strReport.c_str());
  const std::string strOwn = folder / "own.txt";
  bool bNameTaken = false;
  std::FILE* pOwn = zentor::CreateNewReportFile(strOwn.c_str(), bNameTaken);
  umask(nOldMask);
  ASSERT_NE(pFile, nullptr);
  ASSERT_NE(pOwn, nullptr);
  std::fclose(pFile);
  std::fclose(pOwn);
  struct stat st {};
  ASSERT_EQ(stat(strReport.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_EQ(stat(strOwn.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const std::string strVictim = folder / "victim.txt";
  // The target exists and is writable by its owner, so opening through the link would succeed and
  // empty it. The test therefore checks both the null result and the untouched content.
  WriteFile(strVictim, "precious");
  const std::string strLink = folder / "planted.txt";
  std::filesystem::create_symlink(strVictim, strLink);
  EXPECT_EQ(zentor::CreateReportFile(strLink.c_str()), nullptr);
  EXPECT_EQ(ReadFile(strVictim), "precious");
}
#endif

}  // namespace
