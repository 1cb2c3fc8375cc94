// The engine against a slow reference written straight from the definitions,
// on many small random sources and targets: random bytes, small alphabets,
// shared and mutated stretches, window sizes from 1 to 40.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>

#include "engine_test_util.h"

namespace {

struct Reference {
  const Bytes& src;
  const Bytes& tgt;
  std::uint32_t n;

  std::uint32_t Sum(const Bytes& b, std::uint32_t at) const {
    std::uint32_t s = 0;
    for (std::uint32_t k = 0; k < n; ++k) s += b[at + k];
    return s;
  }
  std::uint32_t Count(const Bytes& b) const {
    return b.size() >= n ? static_cast<std::uint32_t>(b.size()) - n : 0;
  }

  // Source windows in (sum, content, offset) order.
  std::vector<std::uint32_t> SourceOrder() const {
    std::vector<std::uint32_t> order(Count(src));
    for (std::uint32_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (Sum(src, a) != Sum(src, b)) return Sum(src, a) < Sum(src, b);
      const int c = std::memcmp(&src[a], &src[b], n);
      return c != 0 ? c < 0 : a < b;
    });
    return order;
  }

  double Quick() const {
    std::set<std::uint32_t> sums;
    for (std::uint32_t t = 0; t < Count(tgt); ++t) sums.insert(Sum(tgt, t));
    std::uint32_t hits = 0;
    for (std::uint32_t s = 0; s < Count(src); ++s) hits += sums.count(Sum(src, s)) ? 1u : 0u;
    return static_cast<double>(hits) / static_cast<double>(Count(src));
  }

  // Lowest target offset holding the same n bytes as the source window.
  bool Find(std::uint32_t pos, std::uint32_t& t) const {
    for (t = 0; t < Count(tgt); ++t)
      if (std::memcmp(&src[pos], &tgt[t], n) == 0) return true;
    return false;
  }

  double Exact(std::vector<std::uint32_t>& segments,
               std::vector<std::pair<std::uint32_t, std::uint32_t>>& places) const {
    std::vector<std::uint8_t> cov(src.size() + 1, 0);
    std::uint32_t counter = 0;
    for (std::uint32_t pos : SourceOrder()) {
      std::uint32_t t = 0;
      if (cov[pos] || !Find(pos, t)) continue;
      cov[pos] = 1;
      std::size_t start = pos;  // first byte of the run
      std::size_t u = t;        // and its byte in the target
      for (; start > 0 && u > 0 && !cov[start - 1] && src[start - 1] == tgt[u - 1];
           --start, --u, ++counter)
        cov[start - 1] = 1;
      places.emplace_back(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(u));
      std::size_t b = pos + n, v = t + n, m = pos + 1;
      for (; b < src.size() && v < tgt.size() && !cov[m] && src[b] == tgt[v]; ++b, ++v, ++m)
        cov[m] = 1, ++counter;
      segments.push_back(static_cast<std::uint32_t>(b - start));
    }
    return static_cast<double>(counter) / static_cast<double>(Count(src));
  }
};

// A target made of stretches copied from the source, some mutated, between
// random filler.
Bytes RelatedTarget(std::mt19937& rng, const Bytes& source, int alphabet) {
  Bytes target = RandomBytes(rng, rng() % 40, alphabet);
  for (int piece = 0; piece < 4 && !source.empty(); ++piece) {
    const std::size_t from = rng() % source.size();
    const std::size_t length = std::min<std::size_t>(rng() % 80, source.size() - from);
    const std::size_t at = target.size();
    target.insert(target.end(), source.begin() + static_cast<long>(from),
                  source.begin() + static_cast<long>(from + length));
    if (length > 0 && rng() % 2) target[at + rng() % length] ^= 1;
    Bytes filler = RandomBytes(rng, rng() % 20, alphabet);
    target.insert(target.end(), filler.begin(), filler.end());
  }
  return target;
}

bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

TEST(EngineDifferential, MatchesReferenceOnRandomInputs) {
  std::mt19937 rng(20261217);
  const int alphabets[] = {2, 4, 256};
  for (int round = 0; round < 1500; ++round) {
    const int alphabet = alphabets[round % 3];
    const auto n = static_cast<std::uint32_t>(1 + rng() % 40);
    Bytes source = RandomBytes(rng, rng() % 260, alphabet);
    Bytes target = (round % 4 == 0) ? RandomBytes(rng, rng() % 260, alphabet)
                                    : RelatedTarget(rng, source, alphabet);
    if (round % 10 == 0) target = source;
    if (source.size() < n || target.size() < n) continue;
    SCOPED_TRACE(testing::Message() << "round " << round << " n " << n << " Ls " << source.size()
                                    << " Lt " << target.size());
    const Reference ref{source, target, n};
    std::vector<std::uint32_t> refSegments;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> refPlaces;
    const double refCc = ref.Exact(refSegments, refPlaces);
    const EngineResult got = CompareBytes(source, target, n);
    ASSERT_TRUE(SameValue(got.dQuick, ref.Quick())) << got.dQuick << " vs " << ref.Quick();
    ASSERT_TRUE(SameValue(got.dCc, refCc)) << got.dCc << " vs " << refCc;
    ASSERT_EQ(got.segments, refSegments);
    ASSERT_EQ(got.places, refPlaces);
  }
}

}  // namespace
