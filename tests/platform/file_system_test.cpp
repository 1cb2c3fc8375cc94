// File system helpers: existence, what a path names, file identity, one-level
// folder creation, the settings base folder and 64-bit file lengths.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/scratch_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

// These tests run the helpers on real files in a scratch folder that each test makes for itself.
// Most pair a path with the expected answer and add the cases that must fail: a missing path, a
// null pointer or the wrong kind of thing. Where a helper answers through a reference, a value set
// beforehand shows whether it was written. The settings folder tests also change environment
// variables, which belong to the whole process, so their fixture saves and restores them.
TEST(FileExistsTest, TellsFilesAndFoldersFromNothing) {
  ScratchFolder folder;
  WriteFile(folder / "file.txt", "x");
  EXPECT_TRUE(zentor::FileExists((folder / "file.txt").c_str()));
  EXPECT_TRUE(zentor::FileExists(folder.Path().string().c_str()));
  EXPECT_FALSE(zentor::FileExists((folder / "missing.txt").c_str()));
  EXPECT_FALSE(zentor::FileExists(nullptr));
}

TEST(GetPathKindTest, TellsFilesFoldersAndOtherThings) {
  ScratchFolder folder;
  WriteFile(folder / "file.txt", "x");
  // A path below a regular file counts as missing, not as another kind of thing.
  const std::pair<std::string, zentor::PathKind> cases[] = {
      {folder / "file.txt", zentor::PathKind::kFile},
      {folder.Path().string(), zentor::PathKind::kFolder},
      {folder / "missing", zentor::PathKind::kMissing},
      {folder / "file.txt/below", zentor::PathKind::kMissing},
#ifndef _WIN32
      {"/dev/null", zentor::PathKind::kOther},
#endif
  };
  for (const auto& [strPath, kind] : cases) {
    EXPECT_EQ(zentor::GetPathKind(strPath.c_str()), kind) << strPath;
  }
  EXPECT_EQ(zentor::GetPathKind(nullptr), zentor::PathKind::kMissing);
}

TEST(GetFileIdentityTest, OneFileUnderEveryNameAndNoOther) {
  ScratchFolder folder;
  const std::string strFile = folder / "file.txt";
  WriteFile(strFile, "same bytes");
  // The copy has equal contents, so an identity drawn from the bytes would wrongly match.
  WriteFile(folder / "copy.txt", "same bytes");
  // The subfolder must exist before the hard link can be made in it.
  std::filesystem::create_directories(folder / "sub");
  std::filesystem::create_hard_link(strFile, folder / "sub/hard.txt");
  struct Case {
    std::string strPath;
    bool bSame;
  };
  std::vector<Case> cases = {
      {folder / "sub/hard.txt", true},
      {folder / "sub/../file.txt", true},
      {folder / "copy.txt", false},
      {folder / "sub", false},
  };
#ifndef _WIN32
  std::filesystem::create_symlink(strFile, folder / "link.txt");
  cases.push_back({folder / "link.txt", true});
#endif
  zentor::FileIdentity original;
  ASSERT_TRUE(zentor::GetFileIdentity(strFile.c_str(), original));
  for (const Case& c : cases) {
    zentor::FileIdentity identity;
    // A folder has an identity too; it only has to differ from the file's.
    ASSERT_TRUE(zentor::GetFileIdentity(c.strPath.c_str(), identity)) << c.strPath;
    EXPECT_EQ(identity == original, c.bSame) << c.strPath;
  }
  zentor::FileIdentity missing;
  EXPECT_FALSE(zentor::GetFileIdentity((folder / "missing").c_str(), missing));
}

TEST(CreateFolderTest, CreatesOneLevelOnly) {
  ScratchFolder folder;
  const std::string strNew = folder / "Morvane";
  EXPECT_TRUE(zentor::CreateFolder(strNew.c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(strNew));
  EXPECT_FALSE(zentor::CreateFolder(strNew.c_str())) << "it exists already";
  EXPECT_FALSE(zentor::CreateFolder((folder / "a/b").c_str())) << "two levels";
  // The failed call must not leave the upper level behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "a"));
  EXPECT_FALSE(zentor::CreateFolder(nullptr));
}

TEST(GetFileLengthTest, GivesLengthsBeyondFourGigabytes) {
  ScratchFolder folder;
  struct Case {
    const char* pszName;
    std::uintmax_t nLength;
  };
  // 0x80000000 is one more than a signed 32-bit number can hold. 0x140000001 is 5 GiB and one
  // byte; cut to 32 bits it would read as 0x40000001, about 1 GiB.
  const Case kCases[] = {
      {"empty", 0}, {"small", 5}, {"two-gib", 0x80000000ull}, {"over-four-gib", 0x140000001ull}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    const std::string strPath = folder / c.pszName;
    WriteFile(strPath, "");
    std::filesystem::resize_file(strPath, c.nLength);  // sparse: takes no room
    // Starts at -1 so that the 0 of the empty file is seen to be written.
    std::int64_t nLength = -1;
    ASSERT_TRUE(zentor::GetFileLength(strPath.c_str(), nLength));
    EXPECT_EQ(nLength, static_cast<std::int64_t>(c.nLength));
  }
}

TEST(GetFileLengthTest, FailsForFoldersAndMissingFiles) {
  ScratchFolder folder;
  // An arbitrary value that all three failing calls must leave as it is.
  std::int64_t nLength = 7;
  EXPECT_FALSE(zentor::GetFileLength(folder.Path().string().c_str(), nLength));
  EXPECT_FALSE(zentor::GetFileLength((folder / "missing").c_str(), nLength));
  EXPECT_FALSE(zentor::GetFileLength(nullptr, nLength));
  EXPECT_EQ(nLength, 7);
}

// The system's reason why a path cannot be read as a file: none for a file
// that can, the system's words for a missing path and a folder.
TEST(FileProblemTest, GivesTheSystemsReason) {
  ScratchFolder folder;
  const std::string strFile = folder / "file";
  WriteFile(strFile, "x");
  // Each reason is copied into a std::string at once, because a later strerror call may overwrite
  // the buffer it returned.
  const struct {
    std::string strPath;
    std::string strReason;
  } cases[] = {
      {strFile, ""},
      {folder / "missing", std::strerror(ENOENT)},
      {(folder / "missing") + "/below", std::strerror(ENOENT)},
      {folder.Path().string(), std::strerror(EISDIR)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zentor::FileProblem(c.strPath.c_str()), c.strReason) << c.strPath;
  EXPECT_EQ(zentor::FileProblem(nullptr), std::strerror(EINVAL));
#ifndef _WIN32
  EXPECT_EQ(zentor::FileProblem("/dev/null"), "Not a regular file");
  if (geteuid() != 0) {  // the superuser reads whatever the mode says
    // Mode 0 takes away the read permission, while the file can still be examined as a regular
    // file.
    chmod(strFile.c_str(), 0);
    EXPECT_EQ(zentor::FileProblem(strFile.c_str()), std::strerror(EACCES));
  }
#endif
}

#ifdef _WIN32
TEST(GetAppDataFolderTest, GivesTheAllUsersFolder) {
  std::string strFolder;
  ASSERT_TRUE(zentor::GetAppDataFolder(strFolder));
  EXPECT_TRUE(std::filesystem::is_directory(strFolder)) << strFolder;
  // Callers append a separator and a name, so the folder comes without a closing backslash.
  EXPECT_NE(strFolder.back(), '\\');
}
#else
// Sets HOME and XDG_CONFIG_HOME for one test and restores them afterwards.
class AppDataFolderTest : public ::testing::Test {
 protected:
  // Saving comes before the changes. HOME then points to the scratch folder, so a .config made by
  // a test does not land in the user's real home.
  void SetUp() override {
    Save("HOME", m_strHome, m_bHadHome);
    Save("XDG_CONFIG_HOME", m_strConfig, m_bHadConfig);
    setenv("HOME", m_home.Path().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    Restore("HOME", m_strHome, m_bHadHome);
    Restore("XDG_CONFIG_HOME", m_strConfig, m_bHadConfig);
  }

  // bHad tells a variable that was not set from one set to an empty text; Restore needs the
  // difference to unset the first and set the second.
  static void Save(const char* pszName, std::string& strValue, bool& bHad) {
    const char* pszValue = std::getenv(pszName);
    bHad = pszValue != nullptr;
    if (bHad) strValue = pszValue;
  }
  static void Restore(const char* pszName, const std::string& strValue, bool bHad) {
    if (bHad) {
      setenv(pszName, strValue.c_str(), 1);
    } else {
      unsetenv(pszName);
    }
  }

  ScratchFolder m_home;
  std::string m_strHome, m_strConfig;
  bool m_bHadHome = false, m_bHadConfig = false;
};

TEST_F(AppDataFolderTest, UsesAnAbsoluteXdgConfigHome) {
  std::filesystem::create_directory(m_home.Path() / "conf");
  // The closing slash is given on purpose: the result is expected without it.
  setenv("XDG_CONFIG_HOME", (m_home / "conf/").c_str(), 1);
  std::string strFolder;
  ASSERT_TRUE(zentor::GetAppDataFolder(strFolder));
  EXPECT_EQ(strFolder, m_home / "conf");
}

TEST_F(AppDataFolderTest, FallsBackToDotConfigAndCreatesIt) {
  // The cast gives the list one element type. In the first round the variable is still unset from
  // SetUp; an empty or relative value must lead to the same folder.
  for (const char* pszConfig : {static_cast<const char*>(nullptr), "", "relative/conf"}) {
    SCOPED_TRACE(pszConfig != nullptr ? pszConfig : "(unset)");
    // Removed in each round, so that every round shows the folder being created.
    std::filesystem::remove_all(m_home.Path() / ".config");
    if (pszConfig != nullptr) setenv("XDG_CONFIG_HOME", pszConfig, 1);
    std::string strFolder;
    ASSERT_TRUE(zentor::GetAppDataFolder(strFolder));
    EXPECT_EQ(strFolder, m_home / ".config");
    EXPECT_TRUE(std::filesystem::is_directory(strFolder));
  }
}

TEST_F(AppDataFolderTest, FailsWhenTheFolderCannotBeMade) {
  // The path is absolute, so it is the one used, but its parent is missing and the folder cannot
  // be made. The call must fail without falling back to .config.
  setenv("XDG_CONFIG_HOME", (m_home / "missing/conf").c_str(), 1);
  std::string strFolder = "unchanged";
  EXPECT_FALSE(zentor::GetAppDataFolder(strFolder));
  EXPECT_EQ(strFolder, "unchanged");
}
#endif

}  // namespace
