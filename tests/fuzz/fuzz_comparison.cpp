// Differential fuzzing of the engine: two inputs split from the fuzzer's
// bytes, a window and a quick filter it chooses, compared by the reference
// (engine/reference) and by the fast comparison against a prepared source,
// which must agree on the outcome and every value of the row, the shares
// included. Inputs are kept small (scripts/fuzz.sh gives -max_len, and
// longer ones are passed over here): the engine's faults show on a few
// hundred bytes, and small inputs keep each execution cheap.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/comparer.h"
#include "engine/reference/plain_shares.h"
#include "engine/reference/reference_comparison.h"
#include "tests/fuzz/fuzz_input.h"

using namespace zentor;  // the engine names under test

namespace {

// Longer inputs are passed over.
constexpr std::size_t kMaxInput = 4096;

// The quick filters the fuzzer chooses from: none, and three thresholds.
constexpr double kFilters[] = {0.0, 0.25, 0.5, 1.0};

bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

double Share(std::uint32_t nCovered, std::size_t nLength) {
  return static_cast<double>(nCovered) / static_cast<double>(nLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  if (nSize > kMaxInput) return 0;
  zentor_fuzz::CFuzzInput input(pData, nSize);
  const std::uint8_t nChoice = input.Byte();
  const std::uint32_t n = 1u + nChoice % 64u;
  const double dFilter = kFilters[nChoice >> 6];
  const std::size_t nSplit = std::size_t{input.Byte()} << 8 | input.Byte();
  const std::string strRest = input.Rest();
  const std::size_t nSource = strRest.empty() ? 0 : nSplit % (strRest.size() + 1);
  const reference::Bytes source(strRest.begin(), strRest.begin() + static_cast<long>(nSource));
  const reference::Bytes target(strRest.begin() + static_cast<long>(nSource), strRest.end());
  if (source.size() <= n) return 0;  // the batch run refuses such a source

  CPreparedSource prepared;
  zentor_fuzz::Require(
      prepared.Prepare(source.data(), static_cast<std::uint32_t>(source.size()), n, nullptr, 1),
      "the source is prepared");
  CComparer comparer(prepared, ComparerSettings{dFilter, true}, nullptr, nullptr);
  const ComparisonResult fast =
      comparer.Compare(target.data(), static_cast<std::uint32_t>(target.size()));
  const reference::Result want = reference::CompareTarget(source, target, n, {dFilter});
  zentor_fuzz::Require(fast.eOutcome == want.eOutcome, "the outcomes agree");
  zentor_fuzz::Require(SameValue(fast.dQuick, want.dQuick), "cc_quick agrees");
  zentor_fuzz::Require(SameValue(fast.dCc, want.dCc), "cc agrees");
  if (fast.eOutcome == ComparisonOutcome::kTooShort) {
    zentor_fuzz::Require(fast.dCc == 0.0 && fast.dQuick == 0.0,
                         "a target shorter than the window gives 0");
    return 0;
  }
  if (fast.eOutcome != ComparisonOutcome::kCompared) return 0;
  const SegmentArray& segments = comparer.Segments();
  const std::vector<std::uint32_t> fastSegments(segments.pnLengths.get(),
                                                segments.pnLengths.get() + segments.nCount);
  zentor_fuzz::Require(fastSegments == want.anSegments, "the shared runs agree");
  zentor_fuzz::Require(fast.dCc >= 0.0 && fast.dCc <= 1.0, "cc is a share");
  zentor_fuzz::Require(
      SameValue(fast.dSrcShared, Share(reference::CoveredBytes(source, target, n), source.size())),
      "the source's share agrees");
  zentor_fuzz::Require(
      SameValue(fast.dTgtShared, Share(reference::CoveredBytes(target, source, n), target.size())),
      "the target's share agrees");
  return 0;
}
