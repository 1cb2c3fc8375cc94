// The candidates of a run: the list's order, and the flat and tree listings
// of a real folder as the command line takes them.
#include "cli/candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text_string.h"
#include "tests/platform/scratch_folder.h"
#include "tests/test_system/files.h"
#include "tests/test_system/system.h"

namespace {

using zentor::cli::CandidateLess;
using zentor::cli::ListCandidates;
using zentor::cli::SortCandidates;
using zentor_test::CUnlistableFolder;
using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

struct OrderCase {
  const char* pszLess;
  const char* pszGreater;
};

const OrderCase kOrderCases[] = {
    {"a.txt", "B.txt"},        // letters without regard to case
    {"B.txt", "b.txt"},        // equal without case: plain byte order decides
    {"abc", "ABCD"},           // a prefix comes first
    {"a_b", "aab"},            // letters fold to lower case: '_' comes before them
    {"Office\\x", "OfficeA"},  // separators come before letters
    {"Office/x", "OfficeA"},
    {"file10", "file9"},       // no numeric order
    {"z", "\xc3\xa9"},         // bytes above 127 after ASCII, unsigned
    {"\xc3\x89", "\xc3\xa9"},  // and not folded
    {"", "a"},
};

TEST(CandidateLess, OrdersLikeTheSortedList) {
  for (const OrderCase& c : kOrderCases) {
    EXPECT_TRUE(CandidateLess(c.pszLess, c.pszGreater)) << c.pszLess << " < " << c.pszGreater;
    EXPECT_FALSE(CandidateLess(c.pszGreater, c.pszLess)) << c.pszGreater << " < " << c.pszLess;
    EXPECT_FALSE(CandidateLess(c.pszLess, c.pszLess)) << c.pszLess;
  }
}

TEST(SortCandidates, SortsAWholeList) {
  std::vector<std::string> names = {"b.txt",     "README", "a.TXT",   "B.txt",
                                    "sub/z.bin", "A.txt",  "sub2.bin"};
  SortCandidates(names);
  const std::vector<std::string> expected = {"A.txt",  "a.TXT",     "B.txt",   "b.txt",
                                             "README", "sub/z.bin", "sub2.bin"};
  EXPECT_EQ(names, expected);
}

class ListCandidatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_folder.Path() / "sub");
    for (const char* pszName : {"b.txt", "A.txt", "README", "c10.txt"}) {
      WriteFile(m_folder.Path() / pszName, "x");
    }
    WriteFile(m_folder.Path() / "sub" / "c.txt", "x");
    WriteFile(m_folder.Path() / "sub" / "notes", "x");
  }

  std::string Directory() const { return m_folder.Path().string(); }
  static std::string InSub(const char* pszName) {
    return std::string("sub") + zentor::PathSeparator(zentor::kNativePathForm) + pszName;
  }

  ScratchFolder m_folder;
};

TEST_F(ListCandidatesTest, FlatListingTakesEveryFileOfTheFolderSorted) {
  const auto listing = ListCandidates(Directory(), "*.*", false);
  const std::vector<std::string> expected = {"A.txt", "b.txt", "c10.txt", "README"};
  EXPECT_EQ(listing.astrNames, expected);
  EXPECT_EQ(listing.strMessage, "");
}

TEST_F(ListCandidatesTest, FlatListingAppliesTheFilter) {
  const auto listing = ListCandidates(Directory(), "c*", false);
  EXPECT_EQ(listing.astrNames, std::vector<std::string>{"c10.txt"});
}

TEST_F(ListCandidatesTest, TreeListingWalksSubFoldersWithTheTreeRules) {
  const auto listing = ListCandidates(Directory(), "*.*", true);
  // "*.*" in the tree listing takes only names with a dot before the end.
  const std::vector<std::string> expected = {"A.txt", "b.txt", "c10.txt", InSub("c.txt")};
  EXPECT_EQ(listing.astrNames, expected);
  EXPECT_EQ(listing.strMessage, "");
  // A digit fits any digit in the tree listing's filter.
  EXPECT_EQ(ListCandidates(Directory(), "c99.txt", true).astrNames,
            std::vector<std::string>{"c10.txt"});
}

// The directory itself cannot be listed: nothing is, and the message says why.
TEST_F(ListCandidatesTest, DirectoryThatCannotBeReadSaysWhy) {
  const std::string strMissing = (m_folder.Path() / "missing").string();
  const std::string strFile = (m_folder.Path() / "README").string();
  struct Case {
    std::string strDirectory;
    std::string strReason;  // the system's words; Windows words a missing folder its own way
  };
  const Case cases[] = {{strMissing, zentor_test::kPosixSystem ? "No such file or directory" : ""},
                        {strFile, "Not a directory"}};
  for (const Case& c : cases) {
    for (bool bSubfolders : {false, true}) {
      const auto listing = ListCandidates(c.strDirectory, "*.*", bSubfolders);
      EXPECT_TRUE(listing.astrNames.empty());
      const std::string strStart = "Unable to read directory: " + c.strDirectory + " (";
      EXPECT_EQ(listing.strUnreadable.rfind(strStart, 0), 0u) << listing.strUnreadable;
      if (!c.strReason.empty()) {
        EXPECT_EQ(listing.strUnreadable, strStart + c.strReason + ")");
      }
    }
  }
}

// "dsp " is another folder than "dsp": the name is used as written. (Windows
// drops a trailing blank from every path, so there the two are one.)
TEST_F(ListCandidatesTest, DirectoryIsTakenAsWritten) {
  if (!zentor_test::kPosixSystem) GTEST_SKIP() << "one folder on Windows";
  const std::filesystem::path blank = m_folder.Path() / "sub ";
  std::filesystem::create_directories(blank);
  WriteFile(blank / "only here.txt", "x");
  for (bool bSubfolders : {false, true}) {
    const auto listing = ListCandidates(blank.string(), "*.*", bSubfolders);
    EXPECT_EQ(listing.astrNames, std::vector<std::string>{"only here.txt"});
    EXPECT_EQ(listing.strUnreadable, "");
  }
}

// A folder below that cannot be listed is named, and the walk goes on past it.
TEST_F(ListCandidatesTest, TreeListingGoesOnPastAFolderItCannotList) {
  if (!zentor_test::kPosixSystem) GTEST_SKIP() << "no unlistable folder on Windows";
  for (const char* pszName : {"a", "m", "z"}) {
    std::filesystem::create_directories(m_folder.Path() / pszName);
    WriteFile(m_folder.Path() / pszName / "x.txt", "x");
  }
  const CUnlistableFolder deep(Directory(), "deep");
  ASSERT_TRUE(deep.Made());
  const auto listing = ListCandidates(Directory(), "x.txt", true);
  EXPECT_EQ(listing.astrNames, (std::vector<std::string>{"a/x.txt", "m/x.txt", "z/x.txt"}));
  EXPECT_EQ(listing.strMessage,
            "Unable to list folder: " + deep.FirstUnlistable() + " (File name too long)");
}

}  // namespace
