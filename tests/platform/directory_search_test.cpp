// Directory search on a real folder: names chosen by the pattern, attributes,
// searches that find nothing, and (on Linux) links, broken links and pipes.
#include "platform/directory_search.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/platform/scratch_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace {

using zentor::CDirectorySearch;
using zentor::DirectoryEntry;
using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

// Windows marks hidden files by attribute; Linux by the leading dot of the
// names used here.
void MakeHidden([[maybe_unused]] const std::string& strPath) {
#ifdef _WIN32
  // A failed ASSERT leaves only this function, so SetUp carries on, with the failure recorded.
  ASSERT_TRUE(SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_HIDDEN));
#endif
}

// Each test gets its own fixture object and so its own folder, holding five files and one
// subfolder; tests may add to it freely.
class DirectorySearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names mix upper and lower case, and one has no dot, to show how patterns treat both.
    for (const char* pszName : {"a.txt", "B.TXT", "c.log", "README"}) {
      WriteFile(m_folder.Path() / pszName, "x");
    }
    WriteFile(m_folder.Path() / ".hidden.txt", "x");
    MakeHidden(m_folder / ".hidden.txt");
    std::filesystem::create_directory(m_folder.Path() / "sub");
  }

  // The names a search gives, without "." and "..".
  std::set<std::string> Names(const std::string& strPattern) {
    // The set sorts the names, so no test depends on the order in which the system lists them. A
    // search that cannot start gives an empty set.
    std::set<std::string> names;
    CDirectorySearch search;
    if (!search.Start(strPattern.c_str())) return names;
    DirectoryEntry entry;
    while (search.Next(entry)) {
      if (entry.strName != "." && entry.strName != "..") names.insert(entry.strName);
    }
    return names;
  }

  ScratchFolder m_folder;
};

TEST_F(DirectorySearchTest, PatternChoosesTheNames) {
  using Set = std::set<std::string>;
  EXPECT_EQ(Names(m_folder / "*"),
            (Set{".hidden.txt", "B.TXT", "README", "a.txt", "c.log", "sub"}));
  // "*.*" also takes names without a dot, here README and sub.
  EXPECT_EQ(Names(m_folder / "*.*"), Names(m_folder / "*"));
  EXPECT_EQ(Names(m_folder / "*.txt"), (Set{".hidden.txt", "B.TXT", "a.txt"}));
  // The question mark stands for exactly one character, so .hidden.txt is left out, and case does
  // not matter.
  EXPECT_EQ(Names(m_folder / "?.TXT"), (Set{"B.TXT", "a.txt"}));
  EXPECT_EQ(Names(m_folder / "readme"), (Set{"README"}));
  // The ".*" at the end also matches a name that has no extension.
  EXPECT_EQ(Names(m_folder / "readme.*"), (Set{"README"}));
  EXPECT_EQ(Names(m_folder / "a*.*"), (Set{"a.txt"}));
}

TEST_F(DirectorySearchTest, EntriesCarryTheirAttributes) {
  CDirectorySearch search;
  ASSERT_TRUE(search.Start((m_folder / "*").c_str()));
  DirectoryEntry entry;
  int nSeen = 0;
  while (search.Next(entry)) {
    if (entry.strName == "." || entry.strName == "..") continue;
    ++nSeen;
    SCOPED_TRACE(entry.strName);
    EXPECT_EQ(entry.bFolder, entry.strName == "sub");
    EXPECT_EQ(entry.bHidden, entry.strName == ".hidden.txt");
    EXPECT_FALSE(entry.bDevice);
    EXPECT_FALSE(entry.bSystem);
    EXPECT_FALSE(entry.bCompressed);
    EXPECT_FALSE(entry.bLinkedFolder);
  }
  // Four visible files, the hidden one and the folder make 6; the count also keeps the test from
  // passing when the loop sees nothing.
  EXPECT_EQ(nSeen, 6);
}

TEST_F(DirectorySearchTest, SearchThatFindsNothingFails) {
  CDirectorySearch search;
  // No match is reported by Start itself, not by the first Next.
  EXPECT_FALSE(search.Start((m_folder / "*.none").c_str()));
  EXPECT_FALSE(search.Start((m_folder.Path() / "missing" / "*").string().c_str()));
  EXPECT_FALSE(search.Start(nullptr));
  DirectoryEntry entry;
  // After failed starts there is no open search, and Next has to say so by returning false.
  EXPECT_FALSE(search.Next(entry));
}

TEST_F(DirectorySearchTest, EmptyFolderStillListsItsDotEntries) {
  std::filesystem::create_directory(m_folder.Path() / "empty");
  CDirectorySearch search;
  // Start succeeds here because "." and ".." match the pattern, unlike a pattern that matches
  // nothing.
  ASSERT_TRUE(search.Start((m_folder.Path() / "empty" / "*").string().c_str()));
  DirectoryEntry entry;
  while (search.Next(entry)) EXPECT_TRUE(entry.strName == "." || entry.strName == "..");
}

TEST_F(DirectorySearchTest, EndsWhenExhaustedAndWhenClosed) {
  CDirectorySearch search;
  ASSERT_TRUE(search.Start((m_folder / "a.txt").c_str()));
  DirectoryEntry entry;
  ASSERT_TRUE(search.Next(entry));
  EXPECT_EQ(entry.strName, "a.txt");
  EXPECT_FALSE(search.Next(entry));
  // Asking again after the end must give the same answer.
  EXPECT_FALSE(search.Next(entry));

  // The same object starts a second search without a Close in between. The log file would match,
  // so the false below comes from closing.
  ASSERT_TRUE(search.Start((m_folder / "*.log").c_str()));
  search.Close();
  EXPECT_FALSE(search.Next(entry));
}

TEST_F(DirectorySearchTest, PatternWithoutFolderSearchesTheCurrentFolder) {
  // The current folder belongs to the whole process, so it is put back before the comparison;
  // Names holds no assertion that could leave the test early.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(m_folder.Path());
  const std::set<std::string> names = Names("*.log");
  std::filesystem::current_path(previous);
  EXPECT_EQ(names, std::set<std::string>{"c.log"});
}

#ifndef _WIN32
TEST_F(DirectorySearchTest, LinksCountAsTheirTargetsAndLinkedFoldersAreMarked) {
  const std::filesystem::path& folder = m_folder.Path();
  std::filesystem::create_symlink(folder / "a.txt", folder / "file-link");
  std::filesystem::create_directory_symlink(folder / "sub", folder / "folder-link");
  // The target does not exist, yet the link itself must still be found; the table expects it as a
  // device, like the pipe.
  std::filesystem::create_symlink(folder / "missing", folder / "broken-link");
  ASSERT_EQ(mkfifo((m_folder / "pipe").c_str(), 0600), 0);

  struct Expected {
    const char* pszName;
    bool bFolder, bDevice, bLinkedFolder;
  };
  const Expected kExpected[] = {{"file-link", false, false, false},
                                {"folder-link", true, false, true},
                                {"broken-link", false, true, false},
                                {"pipe", false, true, false},
                                {"sub", true, false, false}};
  // Each name is used as a pattern without wildcards, so the first entry found is the one to
  // check.
  for (const Expected& expected : kExpected) {
    SCOPED_TRACE(expected.pszName);
    CDirectorySearch search;
    ASSERT_TRUE(search.Start((m_folder / expected.pszName).c_str()));
    DirectoryEntry entry;
    ASSERT_TRUE(search.Next(entry));
    EXPECT_EQ(entry.bFolder, expected.bFolder);
    EXPECT_EQ(entry.bDevice, expected.bDevice);
    EXPECT_EQ(entry.bLinkedFolder, expected.bLinkedFolder);
  }
}
#endif

}  // namespace
