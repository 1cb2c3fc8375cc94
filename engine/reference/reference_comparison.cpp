// The reference comparison, step by step over the index and its passes.
#include "engine/reference/reference_comparison.h"

#include "engine/exact_pass.h"
#include "engine/segment_array.h"
#include "engine/window_sum_index.h"

namespace zentor::reference {

namespace {

// Builds, orders by sum and orders the ties of an index over bytes.
bool Index(CWindowSumIndex& index, const Bytes& bytes, std::uint32_t nWindow,
           const CRequestFlags* pFlags) {
  // The index takes 32-bit lengths, so the input must have fewer than 2^32 bytes.
  const auto nLength = static_cast<std::uint32_t>(bytes.size());
  if (!index.Build(bytes.data(), nLength, nWindow)) return false;
  index.SortBySum();
  // Ties are windows with equal sums, so this can only follow the sort by sum. False covers both a
  // stop request and a lack of memory; a caller that passes flags has to tell the two apart.
  return index.SortTies(bytes.data(), nLength, nWindow, pFlags);
}

// The exact pass over both indexes into the result's cc and runs.
void Exact(const CWindowSumIndex& sourceIndex, const CWindowSumIndex& targetIndex,
           const Bytes& source, const Bytes& target, std::uint32_t nWindow,
           const CRequestFlags* pFlags, CProgressSink* pProgress, Result& result) {
  // One zeroed byte for each source byte and one more, so the pointer is valid even for an empty
  // source.
  std::vector<std::uint8_t> coverage(source.size() + 1);
  SegmentArray segments;
  // One slot is enough to start, since Append grows the array. The places must be asked for here,
  // because the loop below reads pPlaces.
  segments.Allocate(1, true);
  const ExactPassInput input{&sourceIndex,  &targetIndex,
                             source.data(), static_cast<std::uint32_t>(source.size()),
                             target.data(), static_cast<std::uint32_t>(target.size()),
                             nWindow};
  result.dCc = ExactPass(input, coverage.data(), segments, pFlags, pProgress);
  // Only the first nCount elements are runs; the rest up to the capacity is spare room.
  result.anSegments.assign(segments.pnLengths.get(), segments.pnLengths.get() + segments.nCount);
  for (std::uint32_t k = 0; k < segments.nCount; ++k) {
    result.places.emplace_back(segments.pPlaces[k].nSource, segments.pPlaces[k].nTarget);
  }
}

}  // namespace

Result RunPasses(const Bytes& source, const Bytes& target, std::uint32_t nWindow,
                 const CRequestFlags* pFlags, CProgressSink* pProgress) {
  CWindowSumIndex sourceIndex;
  CWindowSumIndex targetIndex;
  // Null flags keep a stop request from cutting the ordering of ties short; only the two passes
  // below poll it.
  Index(sourceIndex, source, nWindow, nullptr);
  Index(targetIndex, target, nWindow, nullptr);
  Result result;
  result.dQuick = sourceIndex.QuickPass(targetIndex, pFlags);
  Exact(sourceIndex, targetIndex, source, target, nWindow, pFlags, pProgress, result);
  return result;
}

Result CompareTarget(const Bytes& source, const Bytes& target, std::uint32_t nWindow,
                     const Settings& settings) {
  Result result;
  // This also records the outcome, so a true answer means the result is ready to return. With null
  // flags it is always false.
  const auto stopped = [&] {
    if (!StopRequested(settings.pFlags)) return false;
    result.eOutcome = ComparisonOutcome::kStopped;
    return true;
  };
  // With a window of 50, a target of 49 bytes ends here and one of 50 bytes, a single window, goes
  // on.
  if (target.size() < nWindow) {
    result.eOutcome = ComparisonOutcome::kTooShort;
    result.dQuick = result.dCc = 0.0;
    return result;
  }
  CWindowSumIndex sourceIndex;
  CWindowSumIndex targetIndex;
  // The source is indexed without flags, so a failure here cannot be a stop request and is
  // reported as lack of memory.
  if (!Index(sourceIndex, source, nWindow, nullptr) ||
      !targetIndex.Build(target.data(), static_cast<std::uint32_t>(target.size()), nWindow)) {
    result.eOutcome = ComparisonOutcome::kNoMemory;
    return result;
  }
  targetIndex.SortBySum();
  if (stopped()) return result;
  result.dQuick = sourceIndex.QuickPass(targetIndex, settings.pFlags);
  // The test is strict: with a filter of 0.5, a cc_quick of 0.4 is filtered and 0.5 goes on. A NaN
  // cc_quick also goes on, as comparing with it gives false.
  if (settings.dQuickFilter > 0.0 && settings.dQuickFilter > result.dQuick) {
    result.eOutcome = ComparisonOutcome::kFiltered;
    return result;
  }
  if (stopped()) return result;
  // The target's ties are ordered only for an exact pass: a filtered target
  // never pays for them.
  if (!targetIndex.SortTies(target.data(), static_cast<std::uint32_t>(target.size()), nWindow,
                            settings.pFlags) &&
      !stopped()) {
    result.eOutcome = ComparisonOutcome::kNoMemory;
    return result;
  }
  if (stopped()) return result;
  Exact(sourceIndex, targetIndex, source, target, nWindow, settings.pFlags, settings.pProgress,
        result);
  // Called for its effect on the outcome: a stop inside the exact pass turns kCompared into
  // kStopped, while dCc and the runs stay as reached.
  stopped();
  return result;
}

}  // namespace zentor::reference
