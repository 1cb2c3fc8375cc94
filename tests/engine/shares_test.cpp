// The two shares of a comparison against a prepared source, against a plain
// version written from their definition: the share of the source's bytes that
// lie in some n-byte window whose bytes also occur in the target, and the same
// for the target against the source.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "engine/comparer.h"
#include "engine/reference/plain_shares.h"
#include "engine/window_shares.h"
#include "engine_test_util.h"

using namespace zentor;  // the engine names under test

namespace {

double PlainShare(const Bytes& a, const Bytes& b, std::size_t n) {
  if (a.empty()) return 0.0;
  return static_cast<double>(reference::CoveredBytes(a, b, n)) / static_cast<double>(a.size());
}

struct Shares {
  double dSource = 0, dTarget = 0;
};

// Both shares through one comparer, kept from target to target.
class SharesOf {
 public:
  SharesOf(const Bytes& source, std::uint32_t n) {
    EXPECT_TRUE(
        m_prepared.Prepare(source.data(), static_cast<std::uint32_t>(source.size()), n, nullptr));
    m_comparer = std::make_unique<CComparer>(m_prepared, ComparerSettings{}, nullptr, nullptr);
  }
  Shares Of(const Bytes& target) {
    const ComparisonResult result =
        m_comparer->Compare(target.data(), static_cast<std::uint32_t>(target.size()));
    return {result.dSrcShared, result.dTgtShared};
  }

 private:
  CPreparedSource m_prepared;
  std::unique_ptr<CComparer> m_comparer;
};

// Stretches of the base, some repeated, some with a byte changed, between
// random filler.
Bytes Pieces(std::mt19937& rng, const Bytes& base, int alphabet, int nPieces) {
  Bytes out = RandomBytes(rng, rng() % 20, alphabet);
  for (int k = 0; k < nPieces && !base.empty(); ++k) {
    const std::size_t from = rng() % base.size();
    const std::size_t length = std::min<std::size_t>(rng() % 90, base.size() - from);
    out.insert(out.end(), base.begin() + static_cast<long>(from),
               base.begin() + static_cast<long>(from + length));
    if (length > 0 && rng() % 3 == 0) out[out.size() - 1 - rng() % length] ^= 1;
    const Bytes filler = RandomBytes(rng, rng() % 20, alphabet);
    out.insert(out.end(), filler.begin(), filler.end());
  }
  return out;
}

TEST(Shares, EqualThePlainDefinitionOnRandomCases) {
  std::mt19937 rng(1717);
  const int alphabets[] = {1, 2, 3, 4, 256};
  for (int round = 0; round < 400; ++round) {
    const int alphabet = alphabets[round % 5];
    const auto n = static_cast<std::uint32_t>(1 + rng() % 16);
    const Bytes source = Pieces(rng, RandomBytes(rng, 200 + rng() % 400, alphabet), alphabet, 6);
    if (source.size() <= n) continue;
    SharesOf shares(source, n);
    // Small and large targets through one working memory: both ways of
    // keeping the contents found, and what one target leaves for the next.
    for (int t = 0; t < 6; ++t) {
      Bytes target = t == 5 ? source : Pieces(rng, source, alphabet, t == 0 ? 12 : 1 + t % 3);
      if (t == 4) target = RandomBytes(rng, n + rng() % 3, alphabet);  // one window or a few
      if (target.size() < n) continue;
      SCOPED_TRACE(testing::Message() << "round " << round << " target " << t << " n " << n
                                      << " Ls " << source.size() << " Lt " << target.size());
      const Shares got = shares.Of(target);
      ASSERT_DOUBLE_EQ(got.dSource, PlainShare(source, target, n));
      ASSERT_DOUBLE_EQ(got.dTarget, PlainShare(target, source, n));
      // The same numbers as the pairwise computation gives.
      WindowShares pair;
      ASSERT_TRUE(ComputeWindowShares(source.data(), static_cast<std::uint32_t>(source.size()),
                                      target.data(), static_cast<std::uint32_t>(target.size()), n,
                                      pair));
      ASSERT_EQ(got.dSource, pair.dAInB);
      ASSERT_EQ(got.dTarget, pair.dBInA);
    }
  }
}

TEST(Shares, WholeFilesAndNothingShared) {
  std::mt19937 rng(3);
  const Bytes source = RandomBytes(rng, 5000, 256);
  SharesOf shares(source, 32);
  Shares got = shares.Of(source);
  EXPECT_EQ(got.dSource, 1.0);
  EXPECT_EQ(got.dTarget, 1.0);
  // A target that holds the whole source and more.
  Bytes larger = RandomBytes(rng, 3000, 256);
  larger.insert(larger.end(), source.begin(), source.end());
  got = shares.Of(larger);
  EXPECT_EQ(got.dSource, 1.0);
  EXPECT_DOUBLE_EQ(got.dTarget, 5000.0 / 8000.0);
  // Shares only a stretch of n - 1 bytes: nothing.
  Bytes unrelated = RandomBytes(rng, 4000, 256);
  std::copy(source.begin() + 100, source.begin() + 131, unrelated.begin() + 50);
  got = shares.Of(unrelated);
  EXPECT_EQ(got.dSource, 0.0);
  EXPECT_EQ(got.dTarget, 0.0);
  // The source's last window alone, at the target's end: the windows that
  // the exact pass leaves out still count.
  const Bytes tail(source.end() - 32, source.end());
  Bytes ending = RandomBytes(rng, 100, 256);
  ending.insert(ending.end(), tail.begin(), tail.end());
  got = shares.Of(ending);
  EXPECT_DOUBLE_EQ(got.dSource, 32.0 / 5000.0);
  EXPECT_DOUBLE_EQ(got.dTarget, 32.0 / 132.0);
  // Shorter than the window: no window, nothing shared.
  got = shares.Of(Bytes(source.begin(), source.begin() + 31));
  EXPECT_EQ(got.dSource, 0.0);
  EXPECT_EQ(got.dTarget, 0.0);
}

TEST(Shares, NeverFallAsTheWindowShrinks) {
  std::mt19937 rng(99);
  for (int round = 0; round < 40; ++round) {
    const int alphabet = round % 2 == 0 ? 2 : 256;
    const Bytes source = Pieces(rng, RandomBytes(rng, 600, alphabet), alphabet, 8);
    const Bytes target = Pieces(rng, source, alphabet, 8);
    Shares last{0.0, 0.0};
    for (std::uint32_t n = 40; n >= 1; --n) {
      if (source.size() <= n || target.size() < n) continue;
      SharesOf shares(source, n);
      const Shares got = shares.Of(target);
      EXPECT_GE(got.dSource, last.dSource) << "round " << round << " n " << n;
      EXPECT_GE(got.dTarget, last.dTarget) << "round " << round << " n " << n;
      last = got;
    }
  }
}

TEST(Shares, UnknownWhenTheExactPassDidNotRun) {
  std::mt19937 rng(5);
  const Bytes source = RandomBytes(rng, 2000, 256);
  CPreparedSource prepared;
  ASSERT_TRUE(prepared.Prepare(source.data(), 2000, 16, nullptr));
  CRequestFlags flags;
  CComparer comparer(prepared, {0.99, false}, &flags, nullptr);
  const Bytes unrelated = RandomBytes(rng, 2000, 256);
  const ComparisonResult filtered = comparer.Compare(unrelated.data(), 2000);
  EXPECT_EQ(filtered.eOutcome, ComparisonOutcome::kFiltered);
  EXPECT_TRUE(std::isnan(filtered.dSrcShared));
  flags.RequestStop();
  const ComparisonResult stopped = comparer.Compare(source.data(), 2000);
  EXPECT_EQ(stopped.eOutcome, ComparisonOutcome::kStopped);
  EXPECT_TRUE(std::isnan(stopped.dSrcShared));
  EXPECT_TRUE(std::isnan(stopped.dTgtShared));
}

}  // namespace
