// Differential fuzzing of the engine: two inputs split from the fuzzer's
// bytes and a window it chooses, compared by the index-based reference
// functions and by the fast comparison against a prepared source, which must
// agree on every value of the row.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/comparer.h"
#include "tests/engine/engine_test_util.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  zentor_fuzz::CFuzzInput input(pData, nSize);
  const std::uint32_t n = 1u + input.Byte() % 64u;
  const std::size_t nSplit = std::size_t{input.Byte()} << 8 | input.Byte();
  const std::string strRest = input.Rest();
  const std::size_t nSource = strRest.empty() ? 0 : nSplit % (strRest.size() + 1);
  const Bytes source(strRest.begin(), strRest.begin() + static_cast<long>(nSource));
  const Bytes target(strRest.begin() + static_cast<long>(nSource), strRest.end());
  if (source.size() <= n) return 0;  // the batch run refuses such a source

  CPreparedSource prepared;
  zentor_fuzz::Require(
      prepared.Prepare(source.data(), static_cast<std::uint32_t>(source.size()), n, nullptr, 1),
      "the source is prepared");
  CComparer comparer(prepared, ComparerSettings{}, nullptr, nullptr);
  const ComparisonResult fast =
      comparer.Compare(target.data(), static_cast<std::uint32_t>(target.size()));
  const SegmentArray& segments = comparer.Segments();
  if (target.size() < n) {
    zentor_fuzz::Require(
        fast.eOutcome == ComparisonOutcome::kTooShort && fast.dCc == 0.0 && fast.dQuick == 0.0,
        "a target shorter than the window gives 0 and fails");
    return 0;
  }
  zentor_fuzz::Require(fast.eOutcome == ComparisonOutcome::kCompared,
                       "the fast comparison succeeds");
  const EngineResult reference = CompareBytes(source, target, n);
  zentor_fuzz::Require(SameValue(fast.dQuick, reference.dQuick), "cc_quick agrees");
  zentor_fuzz::Require(SameValue(fast.dCc, reference.dCc), "cc agrees");
  const std::vector<std::uint32_t> fastSegments(segments.pnLengths.get(),
                                                segments.pnLengths.get() + segments.nCount);
  zentor_fuzz::Require(fastSegments == reference.segments, "the shared runs agree");
  zentor_fuzz::Require(fast.dCc >= 0.0 && fast.dCc <= 1.0, "cc is a share");
  return 0;
}
