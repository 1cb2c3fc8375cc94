// The content table: entries whose home lines are full overflow into the
// next lines, across the middle and past the end when filled in halves, and
// every entry is still found; equal tags are told apart by the bytes.
#include "engine/content_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zentor {
namespace {

// A fingerprint whose low half is nLow and whose tag byte is nTag.
std::uint64_t Mixed(std::uint32_t nLow, std::uint8_t nTag) {
  return std::uint64_t{nTag} << 56 | nLow;
}

TEST(ContentTable, FullLinesAtTheEndOfEachHalfOverflowAndAreFound) {
  CContentTable table;
  ASSERT_TRUE(table.Allocate(200));
  ASSERT_TRUE(table.Halves());
  // Twenty entries on the last line of each half (twelve slots a line): the
  // first half's spill across the middle and the second's past the end wait
  // in deferred until both halves are filled.
  std::vector<TableEntry> entries;
  for (std::uint32_t i = 0; i < 20; ++i) {
    entries.push_back({Mixed(0x7FFFFFFFu - i, static_cast<std::uint8_t>(1 + i)), i});
    entries.push_back({Mixed(0xFFFFFFFFu - i, static_cast<std::uint8_t>(100 + i)), 100 + i});
  }
  std::vector<TableEntry> deferred;
  for (const TableEntry& e : entries) {
    ASSERT_EQ(CContentTable::Half(e.nMixed), e.nOffset < 100 ? 0u : 1u);
    table.InsertInHalf(e, deferred);
  }
  EXPECT_EQ(deferred.size(), 16u);
  for (const TableEntry& e : deferred) table.Insert(e.nMixed, e.nOffset);
  for (const TableEntry& e : entries) EXPECT_EQ(table.Candidate(e.nMixed), e.nOffset);
  EXPECT_EQ(table.Candidate(Mixed(0x7FFFFFFFu, 200)), CContentTable::kNone);
}

TEST(ContentTable, EqualTagsOnOneLineAreSeveralCandidates) {
  CContentTable table;
  ASSERT_TRUE(table.Allocate(100));
  table.Insert(Mixed(0x40000000u, 7), 1);
  table.Insert(Mixed(0x40000001u, 7), 2);
  EXPECT_EQ(table.Candidate(Mixed(0x40000000u, 7)), CContentTable::kSeveral);
  // Find tells them apart by the bytes of each content's first window.
  const std::uint8_t file[] = {'a', 'b', 'c', 'd'};
  const std::uint8_t query[] = {'c', 'd'};
  EXPECT_EQ(table.Find(Mixed(0x40000000u, 7), query, file, 2), 2u);
}

}  // namespace
}  // namespace zentor
