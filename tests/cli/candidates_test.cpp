// The candidates of a run: the list's order, and the flat and tree listings
// of a real folder as the command line takes them.
#include "cli/candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/text_string.h"
#include "tests/platform/scratch_folder.h"

namespace {

using zentor::cli::CandidateLess;
using zentor::cli::ListCandidates;
using zentor::cli::SortCandidates;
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

TEST_F(ListCandidatesTest, MissingDirectory) {
  const std::string strMissing = (m_folder.Path() / "missing").string();
  const auto flat = ListCandidates(strMissing, "*.*", false);
  EXPECT_TRUE(flat.astrNames.empty());
  EXPECT_EQ(flat.strMessage, "");
  const auto tree = ListCandidates(strMissing, "*.*", true);
  EXPECT_TRUE(tree.astrNames.empty());
  EXPECT_EQ(tree.strMessage, "Unable to list every folder of: " + strMissing);
}

}  // namespace
