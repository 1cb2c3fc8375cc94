// The steps of one comparison against a prepared source: the quick pass, the
// quick filter, the matching of the target's windows, the walk of the exact
// pass and the shares, with the stop request polled between them.
#include "engine/comparer.h"

#include "engine/fast_comparison.h"

namespace zentor {

CComparer::CComparer(const CPreparedSource& source, const ComparerSettings& settings,
                     const CRequestFlags* pFlags, CProgressSink* pProgress)
    : m_source(source), m_settings(settings), m_pFlags(pFlags), m_pProgress(pProgress) {
  // The first capacity of the run lengths: one run per window's worth of
  // source, which the array outgrows only on repetitive content.
  const double dCapacity = static_cast<double>(source.Length()) / source.Window() + 1.0;
  m_bReady = m_work.Fit(source) &&
             m_segments.Allocate(static_cast<std::uint32_t>(dCapacity), settings.bKeepPlaces);
  m_work.KeepSpans(settings.bKeepPlaces);
}

ComparisonOutcome CComparer::Interrupted() const {
  return m_pFlags != nullptr && m_pFlags->IsSkipRequested() ? ComparisonOutcome::kSkipped
                                                            : ComparisonOutcome::kStopped;
}

ComparisonResult CComparer::Compare(const std::uint8_t* pBytes, std::uint32_t nLength) {
  ComparisonResult result;
  m_segments.nCount = 0;
  if (nLength < m_source.Window()) {
    result.eOutcome = ComparisonOutcome::kTooShort;
    result.dQuick = result.dCc = result.dSrcShared = result.dTgtShared = 0.0;
    result.bQuickComputed = true;
    return result;
  }
  if (!m_bReady) {
    result.eOutcome = ComparisonOutcome::kNoMemory;
    return result;
  }
  m_work.Tidy();
  const TargetBytes target{pBytes, nLength};
  MarkTargetSums(m_source, target, m_work);
  if (StopRequested(m_pFlags)) {
    result.eOutcome = Interrupted();
    return result;
  }
  result.dQuick = QuickFromSums(m_source, m_work, m_pFlags);
  result.bQuickComputed = result.dQuick != -1.0;
  if (m_settings.dQuickFilter > 0.0 && m_settings.dQuickFilter > result.dQuick) {
    result.eOutcome = ComparisonOutcome::kFiltered;
    return result;
  }
  bool bNoMemory = false;
  if (StopRequested(m_pFlags) ||
      !MatchTargetWindows(m_source, target, m_work, m_pFlags, m_pProgress, &bNoMemory) ||
      StopRequested(m_pFlags)) {
    result.eOutcome = bNoMemory ? ComparisonOutcome::kNoMemory : Interrupted();
    return result;
  }
  result.dCc = WalkSource(m_source, target, m_work, m_segments, m_pFlags, m_pProgress, &bNoMemory);
  if (bNoMemory) {
    result.eOutcome = ComparisonOutcome::kNoMemory;
  } else if (StopRequested(m_pFlags)) {
    result.eOutcome = Interrupted();
  } else if (!ComputeShares(m_source, target, m_work, result.dSrcShared, result.dTgtShared)) {
    // Without the memory for them the shares stay unknown; the row stands.
    result.dSrcShared = result.dTgtShared = std::numeric_limits<double>::quiet_NaN();
  }
  return result;
}

}  // namespace zentor
