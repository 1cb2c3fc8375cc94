// Content ranks and groups against a direct comparison of the windows' bytes,
// on random bytes, small alphabets, long runs of one byte and short repeated
// patterns, whose last n bytes often equal some window.
#include "engine/content_rank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "engine/window_bits.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using Bytes = std::vector<std::uint8_t>;

void ExpectRanksOrderWindows(const Bytes& bytes, std::uint32_t n, unsigned nThreads = 1) {
  LargeVector<std::uint32_t> ranks, order;
  const auto length = static_cast<std::uint32_t>(bytes.size());
  ASSERT_TRUE(RankWindows(bytes.data(), length, n, ranks, order, nThreads));
  const std::uint32_t count = length - n;
  ASSERT_EQ(ranks.size(), count);
  ASSERT_EQ(order.size(), count);
  for (std::uint32_t a = 0; a < count; ++a) {
    for (std::uint32_t b = a + 1; b < count && b < a + 64; ++b) {
      const int c = std::memcmp(&bytes[a], &bytes[b], n);
      ASSERT_EQ(c < 0, ranks[a] < ranks[b]) << "windows " << a << " and " << b << ", n " << n;
      ASSERT_EQ(c == 0, ranks[a] == ranks[b]) << "windows " << a << " and " << b << ", n " << n;
    }
  }
  for (std::uint32_t k = 1; k < count; ++k) {
    const std::uint32_t a = order[k - 1], b = order[k];
    ASSERT_TRUE(ranks[a] < ranks[b] || (ranks[a] == ranks[b] && a < b)) << "order at " << k;
  }
  // The groups themselves: the same order, identical neighbours marked, and
  // the lowest offset of each content marked as its first.
  WindowGroups groups;
  ASSERT_TRUE(GroupWindows(bytes.data(), length, n, groups, nThreads));
  ASSERT_TRUE(std::equal(order.begin(), order.end(), groups.order.begin(), groups.order.end()));
  for (std::uint32_t k = 0; k < count; ++k) {
    const bool same = k > 0 && ranks[order[k]] == ranks[order[k - 1]];
    ASSERT_EQ(same, TestBit(groups.sameAsPrevious.data(), k)) << "order at " << k;
    ASSERT_EQ(!same, TestBit(groups.firstOfContent.data(), order[k])) << "window " << order[k];
  }
}

TEST(ContentRank, AgreesWithByteComparison) {
  std::mt19937 rng(17);
  for (int round = 0; round < 300; ++round) {
    const auto n = static_cast<std::uint32_t>(1 + rng() % 70);
    const std::size_t length = n + 1 + rng() % 600;
    Bytes bytes(length);
    switch (round % 4) {
      case 0:
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        break;
      case 1:
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() % 2);
        break;
      case 2:  // one byte, with a few others sprinkled in
        for (auto& b : bytes) b = rng() % 50 ? 0 : 1;
        break;
      default: {  // a short pattern repeated, slightly mutated
        const std::size_t period = 1 + rng() % 9;
        for (std::size_t k = 0; k < length; ++k) bytes[k] = static_cast<std::uint8_t>(k % period);
        if (rng() % 2) bytes[rng() % length] = 200;
      }
    }
    // Several threads share the rounds' groups: the same ranks and order.
    ExpectRanksOrderWindows(bytes, n, 1 + static_cast<unsigned>(round % 3));
  }
}

// Past 65536 windows two threads share the passes after the suffix sort: the
// same groups as one thread, where groups run across the split and where the
// whole file is one group.
TEST(ContentRank, TwoThreadsGiveTheGroupsOfOne) {
  std::mt19937 rng(5);
  Bytes random(200000);
  for (auto& b : random) b = static_cast<std::uint8_t>(rng());
  Bytes repeated = random;  // blocks copied across the middle
  for (int copy = 0; copy < 40; ++copy) {
    const std::size_t from = rng() % 190000, to = rng() % 190000, size = 100 + rng() % 5000;
    for (std::size_t k = 0; k < size && from + k < repeated.size() && to + k < repeated.size(); ++k)
      repeated[to + k] = repeated[from + k];
  }
  Bytes pattern(200000);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i % 7);
  Bytes zeros(200000, 0);
  for (const Bytes* pBytes : {&random, &repeated, &pattern, &zeros}) {
    for (std::uint32_t n : {1u, 16u, 1000u}) {
      const auto length = static_cast<std::uint32_t>(pBytes->size());
      WindowGroups one, two;
      ASSERT_TRUE(GroupWindows(pBytes->data(), length, n, one, 1));
      ASSERT_TRUE(GroupWindows(pBytes->data(), length, n, two, 2));
      EXPECT_EQ(one.order, two.order) << "n " << n;
      EXPECT_EQ(one.sameAsPrevious, two.sameAsPrevious) << "n " << n;
      EXPECT_EQ(one.firstOfContent, two.firstOfContent) << "n " << n;
    }
  }
}

// A stop request ends the ranking at its next poll, whatever the content and
// the number of threads, and leaves nothing half made.
TEST(ContentRank, StopRequestEndsTheRanking) {
  std::mt19937 rng(3);
  Bytes random(300000);
  for (auto& b : random) b = static_cast<std::uint8_t>(rng());
  Bytes pattern(300000);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i % 7);
  Bytes zeros(300000, 0);
  for (const Bytes* pBytes : {&random, &pattern, &zeros}) {
    for (unsigned nThreads : {1u, 3u}) {
      const auto length = static_cast<std::uint32_t>(pBytes->size());
      CRequestFlags flags;
      LargeVector<std::uint32_t> ranks, order;
      EXPECT_TRUE(RankWindows(pBytes->data(), length, 64, ranks, order, nThreads, &flags));
      flags.RequestStop();
      EXPECT_FALSE(RankWindows(pBytes->data(), length, 64, ranks, order, nThreads, &flags));
      EXPECT_TRUE(ranks.empty());
      EXPECT_TRUE(order.empty());
    }
  }
}

}  // namespace
