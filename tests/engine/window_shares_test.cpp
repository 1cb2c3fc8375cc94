// The two shares of a pair: their definition on cases built by hand, and the
// plain computation against a set of windows on random pairs with few byte
// values, repeats and planted stretches.
#include "engine/window_shares.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/reference/plain_shares.h"

using zentor::ComputeWindowShares;
using zentor::WindowShares;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

WindowShares Shares(const Bytes& a, const Bytes& b, std::uint32_t n) {
  WindowShares shares;
  shares.nCoveredA = shares.nCoveredB = 0xDEADBEEF;
  EXPECT_TRUE(ComputeWindowShares(a.data(), static_cast<std::uint32_t>(a.size()), b.data(),
                                  static_cast<std::uint32_t>(b.size()), n, shares));
  return shares;
}

TEST(WindowShares, CasesByHand) {
  struct Case {
    const char* pszName;
    std::string a, b;
    std::uint32_t n;
    std::uint32_t nCoveredA, nCoveredB;
  };
  const Case cases[] = {
      {"identical", "abcdefgh", "abcdefgh", 4, 8, 8},
      {"nothing shared", "abcdefgh", "ijklmnop", 4, 0, 0},
      {"a stretch of exactly n at both ends", "wxyzabcd", "abcd1234wxyz", 4, 8, 8},
      {"a stretch one byte short of n", "xabcx", "yabcy", 4, 0, 0},
      {"A shorter than n", "abc", "abcdef", 4, 0, 0},
      {"B shorter than n", "abcdef", "abc", 4, 0, 0},
      {"A empty", "", "abcdef", 4, 0, 0},
      {"both empty", "", "", 4, 0, 0},
      {"window of the whole file", "abcd", "xxabcdxx", 4, 4, 4},
      // One window of A found twice in B: both B copies count.
      {"repeats count wherever they lie", "abcd", "abcdZabcd", 4, 4, 8},
      // Windows found out of order still cover A whole.
      {"moved blocks", "aaaabbbb", "bbbbXaaaa", 4, 8, 8},
      // Overlapping matched windows cover their union once.
      {"overlapping windows", "0123456", "01234_23456", 5, 7, 10},
      {"a run of one byte", "zzzzzzzz", "qzzzzq", 4, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    const WindowShares shares = Shares(Text(c.a), Text(c.b), c.n);
    EXPECT_EQ(shares.nCoveredA, c.nCoveredA);
    EXPECT_EQ(shares.nCoveredB, c.nCoveredB);
    EXPECT_DOUBLE_EQ(shares.dAInB, c.a.empty() ? 0.0 : double(c.nCoveredA) / double(c.a.size()));
    EXPECT_DOUBLE_EQ(shares.dBInA, c.b.empty() ? 0.0 : double(c.nCoveredB) / double(c.b.size()));
  }
}

// Random pairs over two to four byte values (so windows repeat and
// fingerprints meet often), with a stretch of B copied into A, against the
// set of windows.
TEST(WindowShares, EqualsThePlainSetOfWindows) {
  std::mt19937 rng(20240519);
  const auto pick = [&](std::size_t nBound) { return static_cast<std::uint32_t>(rng() % nBound); };
  for (int round = 0; round < 400; ++round) {
    const std::uint32_t n = 1 + pick(12);
    const std::uint32_t nValues = 2 + pick(3);
    auto random = [&](std::size_t nLength) {
      Bytes bytes(nLength);
      for (auto& b : bytes) b = static_cast<std::uint8_t>(pick(nValues));
      return bytes;
    };
    Bytes a = random(pick(80)), b = random(pick(80));
    if (a.size() > n && b.size() > n && pick(2)) {
      const std::size_t nFrom = pick(b.size() - n + 1), nTo = pick(a.size() - n + 1);
      std::copy(b.begin() + long(nFrom), b.begin() + long(nFrom + n), a.begin() + long(nTo));
    }
    SCOPED_TRACE("round " + std::to_string(round) + ", n " + std::to_string(n));
    const WindowShares shares = Shares(a, b, n);
    EXPECT_EQ(shares.nCoveredA, zentor::reference::CoveredBytes(a, b, n));
    EXPECT_EQ(shares.nCoveredB, zentor::reference::CoveredBytes(b, a, n));
  }
}

}  // namespace
