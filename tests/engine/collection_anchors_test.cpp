// The anchors of a collection index: every window of n bytes holds an anchor
// that any file holding the same window also has, whatever the content, the
// offsets and the slices the sampler works in; and the content hash.
#include "engine/collection_anchors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace zentor {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes RandomBytes(std::size_t nLength, std::uint32_t nSeed) {
  std::mt19937 random(nSeed);
  Bytes bytes(nLength);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// Bytes of a small alphabet: pieces repeat, so minima tie often.
Bytes FewLetters(std::size_t nLength, std::uint32_t nSeed) {
  std::mt19937 random(nSeed);
  Bytes bytes(nLength);
  for (auto& b : bytes) b = static_cast<std::uint8_t>('a' + random() % 3);
  return bytes;
}

std::vector<std::uint32_t> Anchors(const Bytes& bytes, std::uint32_t nWindow) {
  std::vector<std::uint32_t> anchors;
  CollectAnchors(bytes.data(), bytes.size(), nWindow, AnchorPieceLength(nWindow), anchors);
  return anchors;
}

bool ShareOne(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::vector<std::uint32_t> common;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
  return !common.empty();
}

// A file's anchors are exactly the anchors of its windows taken one by one
// (a file of n bytes has one), across the slices the sampler cuts: the
// files are longer than a slice of starts.
TEST(CollectionAnchorsTest, AnchorsAreTheMinimaOfEveryWindow) {
  struct Case {
    std::uint32_t nWindow;
    std::size_t nLength;
    bool bFewLetters;
  };
  const Case cases[] = {{16, 70000, false}, {16, 70000, true},    {64, 140000, false},
                        {64, 70000, true},  {1000, 70500, false}, {20, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.nWindow << " length " << c.nLength);
    const Bytes bytes =
        c.bFewLetters ? FewLetters(c.nLength, c.nWindow) : RandomBytes(c.nLength, 7);
    const std::vector<std::uint32_t> anchors = Anchors(bytes, c.nWindow);
    ASSERT_TRUE(std::is_sorted(anchors.begin(), anchors.end()));
    std::set<std::uint32_t> expected;
    // Every window for the short files; a stride through the long ones, with
    // the windows at both ends and around every slice boundary.
    const std::size_t nWindows = c.nLength - c.nWindow + 1;
    const std::size_t nStride = c.nWindow >= 1000 ? 97 : 1;
    for (std::size_t i = 0; i < nWindows; i += (i % 65536 < 3000 ? 1 : nStride)) {
      const Bytes window(bytes.begin() + static_cast<long>(i),
                         bytes.begin() + static_cast<long>(i + c.nWindow));
      const std::vector<std::uint32_t> one = Anchors(window, c.nWindow);
      ASSERT_EQ(one.size(), 1u) << "window at " << i;
      ASSERT_TRUE(std::binary_search(anchors.begin(), anchors.end(), one[0])) << "window at " << i;
      expected.insert(one[0]);
    }
    if (nStride == 1) {
      EXPECT_EQ(anchors, std::vector<std::uint32_t>(expected.begin(), expected.end()));
    }
  }
}

// A stretch of exactly n bytes planted in two unrelated files, at offsets
// that differ, gives them an anchor in common; files shorter than the window
// have none.
TEST(CollectionAnchorsTest, PlantedStretchOfTheWindowIsAnchoredInBoth) {
  for (const std::uint32_t nWindow : {16u, 17u, 64u, 100u, 1000u}) {
    for (std::uint32_t nSeed = 1; nSeed <= 5; ++nSeed) {
      SCOPED_TRACE(testing::Message() << "n " << nWindow << " seed " << nSeed);
      const Bytes stretch = nSeed == 5 ? Bytes(nWindow, 0) : RandomBytes(nWindow, 100 + nSeed);
      Bytes a = RandomBytes(5000 + nSeed * 313, nSeed);
      Bytes b = nSeed == 4 ? FewLetters(9000, nSeed) : RandomBytes(9000, 50 + nSeed);
      a.insert(a.begin() + 1234, stretch.begin(), stretch.end());
      b.insert(b.begin() + 7 * nSeed, stretch.begin(), stretch.end());
      EXPECT_TRUE(ShareOne(Anchors(a, nWindow), Anchors(b, nWindow)));
      EXPECT_TRUE(ShareOne(Anchors(stretch, nWindow), Anchors(a, nWindow)));
    }
    EXPECT_TRUE(Anchors(RandomBytes(nWindow - 1, 3), nWindow).empty());
  }
}

// The anchors in the windows' order, from one sampler reused across files of
// every size: sorted and kept once they are the file's anchors, and no anchor
// follows itself (a run of windows with one minimum gives it once).
TEST(CollectionAnchorsTest, InOrderAnchorsAreTheSameAnchors) {
  CAnchorSampler sampler;
  std::vector<std::uint32_t> inOrder;
  for (const std::uint32_t nWindow : {16u, 64u, 1000u}) {
    for (const std::size_t nLength :
         {std::size_t{nWindow}, std::size_t{nWindow} + 3, std::size_t{40000}, std::size_t{70001}}) {
      for (const bool bFewLetters : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "n " << nWindow << " length " << nLength << " few " << bFewLetters);
        const Bytes bytes = bFewLetters ? FewLetters(nLength, 3) : RandomBytes(nLength, 3);
        sampler.CollectInOrder(bytes.data(), bytes.size(), nWindow, AnchorPieceLength(nWindow),
                               inOrder);
        EXPECT_EQ(std::adjacent_find(inOrder.begin(), inOrder.end()), inOrder.end());
        std::sort(inOrder.begin(), inOrder.end());
        inOrder.erase(std::unique(inOrder.begin(), inOrder.end()), inOrder.end());
        EXPECT_EQ(inOrder, Anchors(bytes, nWindow));
      }
    }
  }
  const Bytes zeros(5000, 0);
  sampler.CollectInOrder(zeros.data(), zeros.size(), 64, AnchorPieceLength(64), inOrder);
  EXPECT_EQ(inOrder.size(), 1u);
}

// About 2 / (n - k + 2) anchors per byte of random content: few enough for
// the index to stay small.
TEST(CollectionAnchorsTest, AnchorsAreSparse) {
  const Bytes bytes = RandomBytes(1 << 20, 11);
  for (const std::uint32_t nWindow : {64u, 1000u}) {
    const double dExpected =
        2.0 / (nWindow - AnchorPieceLength(nWindow) + 2) * static_cast<double>(bytes.size());
    const auto nAnchors = static_cast<double>(Anchors(bytes, nWindow).size());
    EXPECT_GT(nAnchors, 0.7 * dExpected) << nWindow;
    EXPECT_LT(nAnchors, 1.3 * dExpected) << nWindow;
  }
}

TEST(CollectionAnchorsTest, ContentHashSeesEveryByteAndTheLength) {
  Bytes bytes = RandomBytes(301, 5);
  std::set<std::uint64_t> hashes;
  hashes.insert(ContentHash(bytes.data(), bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] ^= 1;
    hashes.insert(ContentHash(bytes.data(), bytes.size()));
    bytes[i] ^= 1;
  }
  EXPECT_EQ(hashes.size(), bytes.size() + 1);
  const Bytes zeros(100, 0);
  std::set<std::uint64_t> lengths;
  for (std::size_t n = 0; n <= zeros.size(); ++n) lengths.insert(ContentHash(zeros.data(), n));
  EXPECT_EQ(lengths.size(), zeros.size() + 1);
  EXPECT_EQ(ContentHash(bytes.data(), bytes.size()), ContentHash(bytes.data(), bytes.size()));
}

}  // namespace
}  // namespace zentor
