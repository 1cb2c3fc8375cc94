// The fast comparison against the reference, on many small random sources
// and targets: random bytes, small alphabets, shared and mutated stretches,
// window sizes from 1 to 40, and the quick filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/comparer.h"
#include "engine/reference/reference_comparison.h"
#include "engine_test_util.h"

namespace {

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
    // Every seventh round with a quick filter, which some targets fall below.
    const double dFilter = round % 7 == 0 ? 0.5 : 0.0;
    if (source.size() <= n) continue;  // the batch run refuses such a source
    SCOPED_TRACE(testing::Message() << "round " << round << " n " << n << " Ls " << source.size()
                                    << " Lt " << target.size() << " filter " << dFilter);
    const reference::Result want = reference::CompareTarget(source, target, n, {dFilter});
    CPreparedSource prepared;
    ASSERT_TRUE(
        prepared.Prepare(source.data(), static_cast<std::uint32_t>(source.size()), n, nullptr, 1));
    CComparer comparer(prepared, {dFilter, true}, nullptr, nullptr);
    const ComparisonResult got =
        comparer.Compare(target.data(), static_cast<std::uint32_t>(target.size()));
    const SegmentArray& segments = comparer.Segments();
    ASSERT_EQ(got.eOutcome, want.eOutcome);
    ASSERT_TRUE(SameValue(got.dQuick, want.dQuick)) << got.dQuick << " vs " << want.dQuick;
    ASSERT_TRUE(SameValue(got.dCc, want.dCc)) << got.dCc << " vs " << want.dCc;
    if (got.eOutcome != ComparisonOutcome::kCompared) continue;
    ASSERT_EQ(std::vector<std::uint32_t>(segments.pnLengths.get(),
                                         segments.pnLengths.get() + segments.nCount),
              want.anSegments);
    ASSERT_EQ(PlacesOf(segments), want.places);
  }
}

}  // namespace
