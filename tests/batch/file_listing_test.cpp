// The candidate file listing: the tree listing's file-name filter as one table
// of cases, and the flat and tree listings on a real folder tree.
#include "batch/file_listing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tests/platform/scratch_folder.h"
#include "tests/test_system/files.h"
#include "tests/test_system/system.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor::PathForm;
using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

struct MatchCase {
  const char* pszName;
  const char* pszFilter;
  bool bMatch;
};

const MatchCase kMatchCases[] = {
    // "*.*" is a general-form filter: a dot before the last character, and at
    // least three characters.
    {"README", "*.*", false},
    {".a", "*.*", false},
    {".ab", "*.*", true},
    {"a.b", "*.*", true},
    {"ab.", "*.*", false},
    {"a.b.c", "*.*", true},
    // Suffix form: case counts, "?" takes any character, digits fit digits.
    {"a.txt", "*.txt", true},
    {"A.TXT", "*.txt", false},
    {".txt", "*.txt", false},
    {"a.txt.bak", "*.txt", false},
    {"song.mp4", "*.mp3", true},
    {"song.mpx", "*.mp3", false},
    {"x9.txt", "*1.txt", true},
    {"a.txt", "*?.txt", false},
    {"ab.txt", "*?.txt", true},
    {"abc.txt", "*?.txt", true},
    {"ab.TXT", "*?.txt", false},
    {"x", "*", true},
    {"", "*", false},
    // General form: letters without regard to case, a digit fits a digit.
    {"file1.txt", "file1.txt", true},
    {"FILE1.TXT", "file1.txt", true},
    {"file7.txt", "file1.txt", true},
    {"fileA.txt", "file1.txt", false},
    {"file2", "file1", true},
    {"file", "file1", false},
    // One digit in the filter lets extra digits of the name pass; more do not.
    {"file123.txt", "file1.txt", true},
    {"22b2", "b1", true},
    {"22b", "b1", false},
    {"x12", "x1", false},
    {"a12", "a1b", false},  // the passed digit used up the name
    {"x123y", "x1y", true},
    {"data34.bin", "data12.bin", true},
    {"data345.bin", "data12.bin", false},
    {"data5.bin", "data12.bin", false},
    {"a1b234c", "a1b23c", true},   // D is the first run of digits: 1
    {"a12b34c", "a12b3c", false},  // D is 2
    // "?" is an ordinary character in the general form.
    {"fileA.txt", "file?.txt", false},
    {"file1.txt", "file?.txt", false},
    {"file?.txt", "file?.txt", true},
    {"abc", "a?c", false},
    // A star takes the first occurrence of the next character, exactly.
    {"abc.mp3", "a*.mp3", true},
    {"abc.mp4", "a*.mp3", true},
    {"bc.mp3", "a*.mp3", false},
    {"abcxc.txt", "a*c.txt", false},  // no going back to the later "c"
    {"abb", "a*B", false},
    {"axB", "a*B", true},
    {"ab", "**", false},  // a star followed by a star looks for a "*"
    {"a*b", "**b", true},
    {"*b", "**b", false},
    {"x*bb", "x**b", false},
    // A star at the end needs a character left; a name is never shorter than
    // its filter.
    {"aaaab", "a*b*", false},
    {"aaaabc", "a*b*", true},
    {"ab", "ab*", false},
    {"abc", "ab*", true},
    {"a", "", false},
    {"", "", false},
};

TEST(MatchFileNameTest, MatchesTheTable) {
  for (const MatchCase& c : kMatchCases) {
    EXPECT_EQ(MatchFileName(c.pszName, c.pszFilter), c.bMatch)
        << "name \"" << c.pszName << "\" filter \"" << c.pszFilter << "\"";
  }
}

TEST(MatchFileNameTest, MatchesOnlyThePartAfterTheLastSeparator) {
  EXPECT_TRUE(MatchFileName("C:\\dir.x\\file1.txt", "file1.txt", PathForm::Windows));
  EXPECT_TRUE(MatchFileName("Office\\MSACNV30.EXE", "msacnv30.exe", PathForm::Windows));
  EXPECT_FALSE(MatchFileName("x\\a.txt", "a.txt", PathForm::Posix));
  EXPECT_TRUE(MatchFileName("dir.x/a.txt", "a.txt", PathForm::Posix));
  EXPECT_FALSE(MatchFileName("x/a.txt", "a.txt", PathForm::Windows));
  EXPECT_FALSE(MatchFileName("C:\\dir\\", "*", PathForm::Windows)) << "no name left";
}

TEST(MatchFileNameTest, NullMatchesNothing) {
  EXPECT_FALSE(MatchFileName(nullptr, "*"));
  EXPECT_FALSE(MatchFileName("a", nullptr));
}

// A sink that keeps the names in the order they arrive.
class NameList : public CFileNameSink {
 public:
  void Clear() override {
    m_names.clear();
    ++m_nClears;
  }
  void Add(const char* pszName) override { m_names.emplace_back(pszName); }
  long Count() override { return static_cast<long>(m_names.size()); }

  std::set<std::string> Set() const { return {m_names.begin(), m_names.end()}; }

  std::vector<std::string> m_names;
  int m_nClears = 0;
};

using Names = std::set<std::string>;

std::string Native(std::string strPath) {
  for (char& c : strPath) {
    if (c == '/') c = zentor::PathSeparator(zentor::kNativePathForm);
  }
  return strPath;
}

// Windows marks hidden and system entries by attribute; Linux marks hidden
// ones by the leading dot that their names have here and has no system ones.
void SetAttributes(const std::filesystem::path& path, bool bSystem) {
  ASSERT_TRUE(zentor_test::MarkFile(path.string(), bSystem));
}

// top/
//   a.txt  B.TXT  README  song.mp4  .hidden.txt (hidden)  .txt (hidden)
//   sub/b.txt  sub/deeper/c.txt  sub/deeper/d.log
//   Office/MSACNV30.EXE
//   .secret/x.txt (hidden folder)
class FileListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path& top = m_folder.Path();
    for (const char* pszDir : {"sub", "sub/deeper", "Office", ".secret"}) {
      std::filesystem::create_directories(top / pszDir);
    }
    for (const char* pszFile :
         {"a.txt", "B.TXT", "README", "song.mp4", ".hidden.txt", ".txt", "sub/b.txt",
          "sub/deeper/c.txt", "sub/deeper/d.log", "Office/MSACNV30.EXE", ".secret/x.txt"}) {
      WriteFile(top / pszFile, "x");
    }
    for (const char* pszHidden : {".hidden.txt", ".txt", ".secret"}) {
      SetAttributes(top / pszHidden, false);
    }
  }

  std::string Top() const { return m_folder.Path().string(); }

  Names Flat(const std::string& strDirectory, const char* pszFilter) {
    NameList list;
    ListMatchingFiles(list, strDirectory.c_str(), pszFilter);
    EXPECT_EQ(list.m_names.size(), list.Set().size()) << "each name once";
    return list.Set();
  }

  ScratchFolder m_folder;
};

TEST_F(FileListingTest, FlatListingShowsMatchingFilesHiddenOnesIncluded) {
  EXPECT_EQ(Flat(Top(), "*.*"),
            (Names{"a.txt", "B.TXT", "README", "song.mp4", ".hidden.txt", ".txt"}));
  EXPECT_EQ(Flat(Top(), "*.txt"), (Names{"a.txt", "B.TXT", ".hidden.txt", ".txt"}));
  EXPECT_EQ(Flat(Top(), "*.mp3"), Names{}) << "the system's wildcards, not the tree filter";
  EXPECT_EQ(Flat(Top() + "  \r\nignored", "read*"), Names{"README"}) << "directory trimmed";
  EXPECT_EQ(Flat(Top() + "/sub", "*"), Names{"b.txt"}) << "folders are left out";
}

// A filter with a folder searches that folder: its names carry the folder,
// so that the directory joined with a name is the file listed, never a file
// of the same name in the directory itself.
TEST_F(FileListingTest, FlatListingWithAFolderInTheFilterNamesTheFilesItFound) {
  const std::string strSeparator(1, zentor::PathSeparator(zentor::kNativePathForm));
  WriteFile(m_folder.Path() / "b.txt", "top");
  const std::string strFilter = "sub" + strSeparator + "*.txt";
  const Names names = Flat(Top(), strFilter.c_str());
  EXPECT_EQ(names, Names{"sub" + strSeparator + "b.txt"});
  for (const std::string& strName : names) {
    EXPECT_TRUE(zentor::IsSameFile(zentor::JoinName(Top(), strName.c_str()).c_str(),
                                   (m_folder.Path() / "sub" / "b.txt").string().c_str()))
        << strName;
  }
  EXPECT_EQ(Flat(Top(), ("sub" + strSeparator + "deeper" + strSeparator + "*.log").c_str()),
            Names{"sub" + strSeparator + "deeper" + strSeparator + "d.log"});
}

TEST(FilterFolderLength, IsTheFilterUpToItsLastSeparator) {
  using zentor::FilterFolderLength;
  struct Case {
    const char* pszFilter;
    PathForm form;
    std::size_t nLength;
  };
  const Case cases[] = {
      {"*.*", PathForm::Posix, 0},        {"sub/*", PathForm::Posix, 4},
      {"a/b/*.txt", PathForm::Posix, 4},  {"a\\b.txt", PathForm::Posix, 0},
      {"a\\b.txt", PathForm::Windows, 2}, {"a/b\\*.txt", PathForm::Windows, 4},
      {"/*", PathForm::Posix, 1},         {"", PathForm::Posix, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterFolderLength(c.pszFilter, c.form), c.nLength) << c.pszFilter;
  }
  EXPECT_EQ(FilterFolderLength(nullptr), 0u);
}

TEST_F(FileListingTest, FlatListingOfNothingIsEmpty) {
  NameList list;
  list.m_names = {"stale"};
  ListMatchingFiles(list, (Top() + "/missing").c_str(), "*.*");
  EXPECT_TRUE(list.m_names.empty());
  EXPECT_EQ(list.m_nClears, 1);
  EXPECT_EQ(Flat(Top(), "*.none"), Names{});
}

TEST_F(FileListingTest, FlatListingWithoutDirectorySearchesTheCurrentFolder) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(m_folder.Path() / "sub" / "deeper");
  const Names names = Flat("  ", "*.log");
  const Names namesNull = [] {
    NameList list;
    ListMatchingFiles(list, nullptr, "*.txt");
    return list.Set();
  }();
  std::filesystem::current_path(previous);
  EXPECT_EQ(names, Names{"d.log"});
  EXPECT_EQ(namesNull, Names{"c.txt"});
}

TEST_F(FileListingTest, TreeListingWalksVisibleFoldersWithRelativeNames) {
  NameList list;
  CTextString strMessage;
  EXPECT_TRUE(AddMatchingFiles(list, Top().c_str(), "*.txt", 65536, strMessage));
  EXPECT_EQ(list.Set(), (Names{"a.txt", Native("sub/b.txt"), Native("sub/deeper/c.txt")}));
  EXPECT_STREQ(strMessage.Text(), "");

  EXPECT_TRUE(AddMatchingFiles(list, Top().c_str(), "msacnv30.exe", 65536, strMessage));
  EXPECT_EQ(list.Set(), Names{Native("Office/MSACNV30.EXE")});

  EXPECT_TRUE(AddMatchingFiles(list, Top().c_str(), "*.*", 65536, strMessage));
  EXPECT_EQ(list.Set(),
            (Names{"a.txt", "B.TXT", "song.mp4", Native("sub/b.txt"), Native("sub/deeper/c.txt"),
                   Native("sub/deeper/d.log"), Native("Office/MSACNV30.EXE")}));

  EXPECT_TRUE(AddMatchingFiles(list, Top().c_str(), "", 65536, strMessage));
  EXPECT_TRUE(list.m_names.empty()) << "an empty filter shows nothing";
}

TEST_F(FileListingTest, TreeListingStopsAtTheLimit) {
  struct Case {
    long nLimit;
    bool bComplete;
    const char* pszMessage;
  };
  // "*.*" matches seven files in the tree.
  const Case kCases[] = {
      {7, true, ""},
      {6, false, "Maximum number for file names have been loaded to the list box: 6"},
      {1, false, "Maximum number for file names have been loaded to the list box: 1"},
      {0, false, "Maximum number for file names have been loaded to the list box: 0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.nLimit);
    NameList list;
    CTextString strMessage;
    EXPECT_EQ(AddMatchingFiles(list, Top().c_str(), "*.*", c.nLimit, strMessage), c.bComplete);
    EXPECT_EQ(list.Count(), c.nLimit);
    EXPECT_STREQ(strMessage.Text(), c.pszMessage);
  }
}

TEST_F(FileListingTest, TreeListingOfAMissingFolderFailsWithoutMessage) {
  NameList list;
  list.m_names = {"stale"};
  CTextString strMessage("kept");
  EXPECT_FALSE(AddMatchingFiles(list, (Top() + "/missing").c_str(), "*.*", 10, strMessage));
  EXPECT_TRUE(list.m_names.empty());
  EXPECT_STREQ(strMessage.Text(), "kept");
}

TEST_F(FileListingTest, OnlyTheTopCallClearsTheSink) {
  NameList list;
  list.m_names = {"earlier"};
  CTextString strMessage;
  const std::string strSub = (m_folder.Path() / "sub").string();
  EXPECT_TRUE(AddMatchingFiles(list, strSub.c_str(), "*.txt", 10, strMessage, "sub"));
  EXPECT_EQ(list.Set(), (Names{"earlier", Native("sub/b.txt"), Native("sub/deeper/c.txt")}));
  EXPECT_EQ(list.m_nClears, 0);
}

TEST_F(FileListingTest, EmptyFolderWalksTheCurrentFolderWithRelativeNames) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(m_folder.Path());
  NameList list;
  CTextString strMessage;
  const bool bComplete = AddMatchingFiles(list, " \t", "*.txt", 10, strMessage);
  std::filesystem::current_path(previous);
  EXPECT_TRUE(bComplete);
  EXPECT_EQ(list.Set(), (Names{"a.txt", Native("sub/b.txt"), Native("sub/deeper/c.txt")}));
}

TEST_F(FileListingTest, SystemFilesAreListedFlatButNotInTheTree) {
  if (zentor_test::kPosixSystem) GTEST_SKIP() << "no system files on POSIX";
  SetAttributes(m_folder.Path() / "song.mp4", true);
  EXPECT_EQ(Flat(Top(), "song.*"), Names{"song.mp4"});
  NameList list;
  CTextString strMessage;
  EXPECT_TRUE(AddMatchingFiles(list, Top().c_str(), "*.mp4", 10, strMessage));
  EXPECT_TRUE(list.m_names.empty());
}

TEST_F(FileListingTest, LinkedFoldersAreNotWalkedAndDevicesNotListed) {
  if (!zentor_test::kPosixSystem) GTEST_SKIP() << "links and devices are POSIX cases";
  const std::filesystem::path& top = m_folder.Path();
  std::filesystem::create_directory_symlink(top, top / "sub" / "loop");
  std::filesystem::create_symlink(top / "a.txt", top / "link.txt");
  ASSERT_TRUE(zentor_test::MakeNamedPipe((top / "pipe.txt").string()));
  NameList list;
  CTextString strMessage;
  EXPECT_TRUE(AddMatchingFiles(list, Top().c_str(), "*.txt", 100, strMessage));
  EXPECT_EQ(list.Set(), (Names{"a.txt", "link.txt", "sub/b.txt", "sub/deeper/c.txt"}));
  EXPECT_EQ(Flat(Top(), "*.txt"), (Names{"a.txt", "B.TXT", ".hidden.txt", ".txt", "link.txt"}));
}

TEST_F(FileListingTest, FolderNamesAreTakenAsTheyAre) {
  if (!zentor_test::kPosixSystem) GTEST_SKIP() << "Windows names hold no line break";
  const std::filesystem::path& top = m_folder.Path();
  std::filesystem::create_directories(top / "ends in blank " / "line\nbreak");
  WriteFile(top / "ends in blank " / "line\nbreak" / "e.txt", "x");
  NameList list;
  CTextString strMessage;
  EXPECT_TRUE(AddMatchingFiles(list, Top().c_str(), "e.txt", 10, strMessage));
  EXPECT_EQ(list.Set(), Names{"ends in blank /line\nbreak/e.txt"});
}

}  // namespace
