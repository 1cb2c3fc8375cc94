// The pairs of an index being made: whatever the files' anchors (repeats,
// anchors many files share, files with none, more anchors than a block holds)
// and pairs added from an older index, the sort gives every (anchor, file)
// pair once, ascending.
#include "batch/index_pairs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace zentor {
namespace {

struct Case {
  const char* pszName;
  std::uint32_t nFiles;
  std::uint32_t nAnchorsPerFile;
  std::uint32_t nAnchorRange;  // anchors drawn from 0 .. range - 1, spread over 32 bits
  std::size_t nExtra;          // pairs of an older index, in any order
};

TEST(IndexPairsTest, SortedPairsAreEveryPairOnce) {
  const Case cases[] = {
      {"empty", 0, 0, 1, 0},
      {"one file", 1, 50, 20, 0},
      {"files without anchors among others", 40, 30, 1000, 0},
      {"many buckets, past one block", 300, 4000, 1u << 30, 0},
      {"one anchor in every file", 2000, 3, 2, 0},
      {"with an older index's pairs", 200, 500, 5000, 20000},
      {"older pairs only", 0, 0, 1, 3000},
  };
  std::mt19937 random(9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    CIndexPairs pairs;
    std::set<std::uint64_t> expected;
    const auto anchor = [&] {
      return static_cast<std::uint32_t>(random() % c.nAnchorRange * 2654435761u);
    };
    std::vector<std::uint32_t> anchors;
    for (std::uint32_t nFile = 0; nFile < c.nFiles; ++nFile) {
      anchors.clear();
      if (nFile % 7 != 3) {
        for (std::uint32_t i = 0; i < c.nAnchorsPerFile; ++i) anchors.push_back(anchor());
      }
      for (const std::uint32_t a : anchors) expected.insert((std::uint64_t{a} << 32) | nFile);
      pairs.AddFile(nFile, anchors);
    }
    LargeVector<std::uint64_t> extra;
    for (std::size_t i = 0; i < c.nExtra; ++i) {
      const std::uint64_t nPair = (std::uint64_t{anchor()} << 32) | (random() % (c.nFiles + 50));
      extra.push_back(nPair);
      expected.insert(nPair);
      if (i % 5 == 0) extra.push_back(nPair);
    }
    if (!extra.empty()) pairs.AddPairs(std::move(extra));
    LargeVector<std::uint64_t> sorted = {1, 2, 3};  // what was there goes
    pairs.Sort(sorted);
    EXPECT_EQ(std::vector<std::uint64_t>(sorted.begin(), sorted.end()),
              std::vector<std::uint64_t>(expected.begin(), expected.end()));
  }
}

}  // namespace
}  // namespace zentor
