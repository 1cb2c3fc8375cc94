// The collection index file: what is written reads back (files, gathering,
// every anchor's files), and a file that is foreign, newer, truncated or
// damaged anywhere is refused, never read out of bounds.
#include "batch/collection_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace zentor {
namespace {

IndexContents SampleContents(std::size_t nFiles, std::size_t nPairs, std::uint32_t nSeed) {
  IndexContents contents;
  contents.nWindow = 64;
  contents.nPiece = 16;
  contents.gathering.strDirectory = "some dir";
  contents.gathering.strFilter = "*.txt";
  contents.gathering.bSubfolders = true;
  std::mt19937_64 random(nSeed);
  for (std::size_t i = 0; i < nFiles; ++i) {
    contents.files.push_back({"file " + std::to_string(i) + (i % 3 == 0 ? "" : ".txt"),
                              random() % 100000, static_cast<std::int64_t>(random() >> 2),
                              random()});
  }
  std::set<std::uint64_t> pairs;
  while (pairs.size() < nPairs) {
    // Clustered keys (long runs of one key, neighbours) and spread ones.
    const std::uint64_t nKey = random() % 4 == 0 ? random() % 50 : random() >> 32;
    pairs.insert((nKey << 32) | (random() % nFiles));
  }
  contents.pairs.assign(pairs.begin(), pairs.end());
  return contents;
}

std::vector<std::uint8_t> Encoded(const IndexContents& contents) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(EncodeIndex(contents, bytes));
  return bytes;
}

// Makes the checksums fit the bytes again, so that a change reaches the
// checks behind them.
void FixChecksum(std::vector<std::uint8_t>& bytes) {
  SealIndex(bytes.data(), bytes.size());
}

// Opens the bytes and reads every block: what a file is found to be by the
// time all of it was used.
IndexProblem ReadWhole(CIndexReader& reader, const std::vector<std::uint8_t>& bytes) {
  const IndexProblem eProblem = reader.Open(bytes.data(), bytes.size());
  if (eProblem != IndexProblem::kNone) return eProblem;
  LargeVector<std::uint64_t> pairs;
  return reader.AllPairs(pairs) ? IndexProblem::kNone : IndexProblem::kDamaged;
}

TEST(CollectionIndexTest, WhatIsWrittenReadsBack) {
  for (const auto& [nFiles, nPairs] :
       {std::pair<std::size_t, std::size_t>{1, 0}, {3, 1}, {40, 1000}, {70000, 5000}}) {
    SCOPED_TRACE(testing::Message() << nFiles << " files, " << nPairs << " pairs");
    const IndexContents contents = SampleContents(nFiles, nPairs, 3);
    const std::vector<std::uint8_t> bytes = Encoded(contents);
    CIndexReader reader;
    ASSERT_EQ(reader.Open(bytes.data(), bytes.size()), IndexProblem::kNone);
    EXPECT_EQ(reader.Window(), 64u);
    EXPECT_EQ(reader.Piece(), 16u);
    EXPECT_EQ(reader.Gathering().strDirectory, "some dir");
    EXPECT_EQ(reader.Gathering().strFilter, "*.txt");
    EXPECT_TRUE(reader.Gathering().bSubfolders);
    EXPECT_FALSE(reader.Gathering().bFromList);
    ASSERT_EQ(reader.FileCount(), nFiles);
    for (std::size_t i = 0; i < nFiles; ++i) {
      const IndexedFileView file = reader.File(i);
      EXPECT_EQ(file.name, contents.files[i].strName);
      EXPECT_EQ(file.nSize, contents.files[i].nSize);
      EXPECT_EQ(file.nModifiedNs, contents.files[i].nModifiedNs);
      EXPECT_EQ(file.nHash, contents.files[i].nHash);
    }
    LargeVector<std::uint64_t> pairs;
    ASSERT_TRUE(reader.AllPairs(pairs));
    EXPECT_EQ(pairs, contents.pairs);
    std::map<std::uint32_t, std::vector<std::uint32_t>> byKey;
    for (const std::uint64_t nPair : contents.pairs) {
      byKey[static_cast<std::uint32_t>(nPair >> 32)].push_back(static_cast<std::uint32_t>(nPair));
    }
    for (const auto& [nKey, files] : byKey) {
      std::vector<std::uint32_t> found;
      ASSERT_TRUE(reader.Lookup(nKey, found));
      EXPECT_EQ(found, files) << nKey;
      // Keys beside it that the index does not hold find nothing.
      for (const std::uint32_t nOther : {nKey - 1, nKey + 1}) {
        found.clear();
        ASSERT_TRUE(reader.Lookup(nOther, found));
        EXPECT_EQ(found.empty(), byKey.count(nOther) == 0) << nOther;
      }
    }
  }
}

TEST(CollectionIndexTest, ForeignOtherVersionsAndTruncatedFilesAreRefused) {
  const std::vector<std::uint8_t> bytes = Encoded(SampleContents(5, 300, 4));
  CIndexReader reader;
  const std::string strText = "File\tLen\tcc\n";
  EXPECT_EQ(reader.Open(reinterpret_cast<const std::uint8_t*>(strText.data()), strText.size()),
            IndexProblem::kForeign);
  EXPECT_EQ(reader.Open(bytes.data(), 0), IndexProblem::kForeign);
  // Another version is refused before its checksum is looked at: an index of
  // version 1 holds anchors chosen another way, which would miss files.
  const struct {
    std::uint8_t nVersion;
    IndexProblem eProblem;
  } versions[] = {
      {3, IndexProblem::kNewer}, {1, IndexProblem::kOlder}, {0, IndexProblem::kDamaged}};
  for (const auto& v : versions) {
    std::vector<std::uint8_t> other = bytes;
    other[8] = v.nVersion;
    EXPECT_EQ(reader.Open(other.data(), other.size()), v.eProblem) << int{v.nVersion};
    EXPECT_EQ(reader.Version(), v.nVersion);
  }
  for (std::size_t n = 8; n < bytes.size(); ++n) {
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_EQ(reader.Open(cut.data(), cut.size()), IndexProblem::kTruncated) << n;
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_EQ(reader.Open(longer.data(), longer.size()), IndexProblem::kDamaged);
}

// Any byte changed is caught by a checksum: the header's when the file is
// opened, a key block's when the block is read. With the checksums made to
// fit, by the checks of the sections, or when a block is decoded.
TEST(CollectionIndexTest, EveryDamagedByteIsRefused) {
  const std::vector<std::uint8_t> bytes = Encoded(SampleContents(6, 200, 5));
  CIndexReader reader;
  std::size_t nCaughtBehindChecksum = 0;
  for (std::size_t i = 8; i < bytes.size(); ++i) {
    if (i >= 48 && i < 56) continue;  // the checksum itself
    std::vector<std::uint8_t> damaged = bytes;
    damaged[i] ^= 0x41;
    EXPECT_NE(ReadWhole(reader, damaged), IndexProblem::kNone) << i;
    FixChecksum(damaged);
    if (ReadWhole(reader, damaged) != IndexProblem::kNone) {
      ++nCaughtBehindChecksum;
      continue;
    }
    // Accepted: the names, sizes, times, hashes and counts of a structure
    // that still holds, every block decoded within its bounds.
    for (std::uint64_t f = 0; f < reader.FileCount(); ++f) (void)reader.File(f);
  }
  // The header's numbers and the directory are checked whatever the sum says;
  // changes within the key stream may still decode.
  EXPECT_GT(nCaughtBehindChecksum, bytes.size() / 8);
}

// A damaged key block is caught when it is read, and only then: the blocks
// a query does not look up are not read at all.
TEST(CollectionIndexTest, BlocksAreCheckedWhenRead) {
  const IndexContents contents = SampleContents(30, 2000, 6);
  std::vector<std::uint8_t> damaged = Encoded(contents);
  const std::uint32_t nFirst = static_cast<std::uint32_t>(contents.pairs.front() >> 32);
  const std::uint32_t nLast = static_cast<std::uint32_t>(contents.pairs.back() >> 32);
  damaged.back() ^= 0x01;  // inside the last key block
  CIndexReader reader;
  ASSERT_EQ(reader.Open(damaged.data(), damaged.size()), IndexProblem::kNone);
  std::vector<std::uint32_t> found;
  EXPECT_TRUE(reader.Lookup(nFirst, found));
  EXPECT_FALSE(found.empty());
  EXPECT_FALSE(reader.Lookup(nLast, found));
  EXPECT_FALSE(reader.Lookup(nLast, found)) << "a block that failed is not remembered as sound";
  LargeVector<std::uint64_t> pairs;
  EXPECT_FALSE(reader.AllPairs(pairs));
}

TEST(CollectionIndexTest, ProblemsHaveWords) {
  EXPECT_STREQ(IndexProblemText(IndexProblem::kForeign), "is not a collection index");
  EXPECT_STREQ(IndexProblemText(IndexProblem::kDamaged), "is damaged");
  EXPECT_STREQ(IndexProblemText(IndexProblem::kTruncated), "is truncated");
}

}  // namespace
}  // namespace zentor
