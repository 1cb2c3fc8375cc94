// Building, ordering and searching the window-sum index, and the quick pass.
#include "engine/window_sum_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "engine_test_util.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Copies the entries in their present order as (sum, offset) pairs, so a test can check a whole
// order in one expectation.
Pairs EntriesOf(const CWindowSumIndex& index) {
  Pairs pairs;
  for (std::uint32_t k = 0; k < index.Count(); ++k)
    pairs.emplace_back(index.Entries()[k].sum, index.Entries()[k].offset);
  return pairs;
}

// With n = 3 the windows at offsets 0, 1 and 2 sum to 10, 6 and 10. The last window, {1,5,9} at
// offset 3, gets no entry, so six bytes give 6 - 3 = 3 entries.
TEST(WindowSumIndex, WorkedExampleThroughAllOrders) {
  const Bytes bytes = MakeBytes({5, 1, 4, 1, 5, 9});
  CWindowSumIndex index;
  ASSERT_TRUE(index.Build(bytes.data(), 6, 3));
  EXPECT_EQ(EntriesOf(index), (Pairs{{10, 0}, {6, 1}, {10, 2}}));
  // Only the sums are checked after this step, since the order within a tie is settled by
  // SortTies. There {4,1,5} at offset 2 goes before {5,1,4} at offset 0: content decides before
  // offset.
  index.SortBySum();
  EXPECT_EQ(index.Entries()[0].sum, 6u);
  EXPECT_EQ(index.Entries()[1].sum, 10u);
  EXPECT_EQ(index.Entries()[2].sum, 10u);
  ASSERT_TRUE(index.SortTies(bytes.data(), 6, 3, nullptr));
  EXPECT_EQ(EntriesOf(index), (Pairs{{6, 1}, {10, 2}, {10, 0}}));
}

TEST(WindowSumIndex, BuildEdgeCases) {
  const Bytes five = MakeBytes({1, 2, 3, 4, 5});
  CWindowSumIndex index;
  EXPECT_FALSE(index.Build(five.data(), 5, 6)) << "shorter than the window";
  EXPECT_EQ(index.Count(), 0u);
  EXPECT_EQ(index.Entries(), nullptr);

  // Length equal to n still builds, unlike the shorter file above: 5 - 5 = 0 entries is a valid,
  // empty index.
  ASSERT_TRUE(index.Build(five.data(), 5, 5));
  EXPECT_EQ(index.Count(), 0u) << "a file of exactly n bytes has no entry";

  // One entry, 1+2+3+4 = 10; the window at offset 1, with sum 14, is the last and is left out.
  ASSERT_TRUE(index.Build(five.data(), 5, 4));
  EXPECT_EQ(EntriesOf(index), (Pairs{{10, 0}}));

  const Bytes same(13, 7);
  ASSERT_TRUE(index.Build(same.data(), 13, 8));
  index.SortBySum();
  ASSERT_TRUE(index.SortTies(same.data(), 13, 8, nullptr));
  EXPECT_EQ(EntriesOf(index), (Pairs{{56, 0}, {56, 1}, {56, 2}, {56, 3}, {56, 4}}))
      << "identical windows keep ascending offsets";

  // The largest sum a 65535-byte window can have is 65535 * 255 = 16711425, so a sum kept in 16
  // bits would fail here.
  const Bytes full(65535 + 3, 255);
  ASSERT_TRUE(index.Build(full.data(), 65538, 65535));
  ASSERT_EQ(index.Count(), 3u);
  for (std::uint32_t k = 0; k < 3; ++k) EXPECT_EQ(index.Entries()[k].sum, 16711425u);
}

// The last window, {1,9}, has no entry, which leaves 4 as the largest sum. The run of sum 2 must
// list offsets 1, 6, 8 for {0,2}, then 4, 11 for {1,1}, then 0, 7 for {2,0}.
TEST(WindowSumIndex, SortTiesOrdersEveryRunByContentThenOffset) {
  // Windows of n = 2 with sum 2: {0,2} {1,1} {2,0}, each occurring twice, and
  // the largest sum (4: {2,2}) at two offsets.
  const Bytes bytes = MakeBytes({2, 0, 2, 2, 1, 1, 0, 2, 0, 2, 2, 1, 1, 9});
  CWindowSumIndex index;
  PrepareIndex(index, bytes, 2);
  const WindowSumEntry* e = index.Entries();
  // Checking neighbours is enough: if each entry comes strictly after the one before it by sum,
  // content and offset, the whole index is in order.
  for (std::uint32_t k = 1; k < index.Count(); ++k) {
    ASSERT_LE(e[k - 1].sum, e[k].sum);
    if (e[k - 1].sum != e[k].sum) continue;
    const int c = std::memcmp(&bytes[e[k - 1].offset], &bytes[e[k].offset], 2);
    ASSERT_TRUE(c < 0 || (c == 0 && e[k - 1].offset < e[k].offset)) << "at entry " << k;
  }
}

TEST(WindowSumIndex, SortTiesHonoursAStopRequestEveryTenThousandEntries) {
  CRequestFlags flags;
  flags.RequestStop();
  CWindowSumIndex index;

  // 10004 - 4 gives 10000 entries, numbered 0 to 9999, so the sort finishes although the stop
  // request is already set.
  const Bytes small(10000 + 4, 3);
  index.Build(small.data(), 10004, 4);
  index.SortBySum();
  EXPECT_TRUE(index.SortTies(small.data(), 10004, 4, &flags)) << "never reaches entry 10000";

  // The bytes repeat 0, 2, 4, 1, 3, so a window of four misses one of the five values and sums to
  // 6 to 10. The 29996 entries thus form five long ties, and the sort passes entry 10000 with work
  // left.
  Bytes large(30000);
  for (std::size_t k = 0; k < large.size(); ++k) large[k] = static_cast<std::uint8_t>(k * 7 % 5);
  index.Build(large.data(), 30000, 4);
  index.SortBySum();
  EXPECT_FALSE(index.SortTies(large.data(), 30000, 4, &flags));
  EXPECT_FALSE(index.TiesOrdered());
}

TEST(WindowSumIndex, FindSumOnSmallAndLargeIndexes) {
  struct Case {
    std::vector<std::uint32_t> sums;
    std::uint32_t query;
    bool found;
  };
  const Case cases[] = {
      {{}, 5, false},
      {{3}, 3, true},
      {{1, 2, 4, 4, 9}, 9, true},
      {{1, 2, 4, 4, 9}, 3, false},
      {{1, 2, 4, 4, 9}, 10, false},
      {{1, 2, 4, 4, 9}, 0, false},
      {{1, 1, 1, 2, 3, 5, 8, 13, 21}, 1, true},
      {{1, 1, 1, 2, 3, 5, 8, 13, 21}, 21, true},
      {{1, 1, 1, 2, 3, 5, 8, 13, 21}, 13, true},
      {{1, 1, 1, 2, 3, 5, 8, 13, 21}, 7, false},
      {{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32}, 17, false},
      {{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32}, 30, true},
  };
  for (const Case& c : cases) {
    // Bytes whose windows of one byte have exactly these sums.
    Bytes bytes;
    for (std::uint32_t s : c.sums) bytes.push_back(static_cast<std::uint8_t>(s));
    // The closing 0 forms the last window, which gets no entry, so the index holds exactly the
    // listed sums. In the empty case it also gives Build the one byte it needs.
    bytes.push_back(0);
    CWindowSumIndex index;
    index.Build(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
    index.SortBySum();
    // 999 lies beyond the entries of every case, the longest having 16, so it cannot pass for a
    // position that was found.
    std::uint32_t position = 999;
    ASSERT_EQ(index.FindSum(c.query, position), c.found) << "query " << c.query;
    // Where a sum repeats, such as 1 at entries 0 to 2, any of its positions is accepted.
    if (c.found) {
      EXPECT_EQ(index.Entries()[position].sum, c.query);
    }
  }
}

TEST(QuickPass, CountsSourceWindowsWhoseSumOccursInTheTarget) {
  // The worked example: source sums 6, 10, 10 against a target whose only sum is 10.
  const Bytes source = MakeBytes({5, 1, 4, 1, 5, 9});
  // The 0 makes room for an entry at offset 0, 3+3+4 = 10; {3,4,0} is the last window and has
  // none. No source window has these bytes, so equal sums alone count as a match.
  const Bytes target = MakeBytes({3, 3, 4, 0});
  EXPECT_DOUBLE_EQ(CompareBytes(source, target, 3).dQuick, 2.0 / 3.0);

  const Bytes zeros(50, 0), ones(50, 255);
  EXPECT_EQ(CompareBytes(zeros, ones, 8).dQuick, 0.0) << "no sum in common";
  EXPECT_EQ(CompareBytes(source, source, 3).dQuick, 1.0);
  // A source without entries leaves nothing to take a share of, hence NaN. A target without
  // entries gives 0, because the source's windows are still there to be counted.
  EXPECT_TRUE(std::isnan(CompareBytes(MakeBytes({1, 2, 3}), source, 3).dQuick))
      << "a source of exactly n bytes";
  EXPECT_EQ(CompareBytes(source, MakeBytes({1, 2, 3}), 3).dQuick, 0.0)
      << "a target of exactly n bytes";
}

TEST(QuickPass, StopRequestGivesMinusOne) {
  const Bytes bytes(5000, 1);
  CWindowSumIndex index;
  PrepareIndex(index, bytes, 16);
  CRequestFlags flags;
  flags.RequestStop();
  // A share lies between 0 and 1, so -1 cannot be mistaken for a result. The index is compared
  // with itself, so the same call gives 1 once the request is cleared.
  EXPECT_EQ(index.QuickPass(index, &flags), -1.0);
  flags.Clear();
  EXPECT_EQ(index.QuickPass(index, &flags), 1.0);
}

}  // namespace
