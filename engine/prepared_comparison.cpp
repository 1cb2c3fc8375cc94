// The steps of a comparison against a prepared source.
#include "engine/prepared_comparison.h"

#include "engine/comparison_messages.h"
#include "engine/fast_comparison.h"
#include "support/text_string.h"

namespace zentor {

// Takes one target through ever costlier steps: sums first, then window matching, then the walk
// that yields cc and the segments. The steps share work and each builds on what earlier ones left
// there, so their order is fixed. Failures leave through FailWith with a message.
bool CompareTargetBytes(const CPreparedSource& source, const std::uint8_t* pBytes,
                        std::uint32_t nLength, const char* pszPath, double dQuickFilter,
                        CTargetWork& work, const CRequestFlags* pFlags, CProgressSink* pProgress,
                        PreparedComparisonResult& result, CTextString& message,
                        SegmentArray& segments) {
  // A target exactly one window long goes on; only shorter ones stop here, with zeros instead of
  // untouched outputs.
  if (nLength < source.Window()) {
    result.dQuick = 0.0;
    result.dCc = 0.0;
    result.dSrcShared = 0.0;
    result.dTgtShared = 0.0;
    return FailWith(message, "File size is less than compare window size.");
  }
  if (!work.Fit(source)) return FailWith(message, kNoMemoryMessage, pszPath);
  work.Tidy();
  const TargetBytes target{pBytes, nLength};
  MarkTargetSums(source, target, work);
  if (StopRequested(pFlags)) return FailWith(message, kStopRequestedMessage);
  result.dQuick = QuickFromSums(source, work, pFlags);
  // A filter of 0 switches this off. With filter 0.5 and quick 0.3 the call succeeds, leaving dCc
  // and the shares as the caller set them; equal values go on.
  if (dQuickFilter > 0.0 && dQuickFilter > result.dQuick) return true;
  if (StopRequested(pFlags)) return FailWith(message, kStopRequestedMessage);
  bool bNoMemory = false;
  if (!MatchTargetWindows(source, target, work, pFlags, pProgress, &bNoMemory) ||
      StopRequested(pFlags)) {
    // Lack of memory wins over a stop request when both hold.
    if (bNoMemory) return FailWith(message, kNoMemoryMessage, pszPath);
    return FailWith(message, kStopRequestedMessage);
  }
  segments.nCount = 0;
  result.dCc = WalkSource(source, target, work, segments, pFlags, pProgress, &bNoMemory);
  if (bNoMemory) return FailWith(message, kNoMemoryMessage, pszPath);
  // The walk returns a number even when stopped, so only this poll tells a partial cc from a full
  // one.
  if (StopRequested(pFlags)) return FailWith(message, kStopRequestedMessage);
  // Without the memory for them the shares stay unknown; the row stands.
  if (!ComputeShares(source, target, work, result.dSrcShared, result.dTgtShared)) {
    result.dSrcShared = result.dTgtShared = std::numeric_limits<double>::quiet_NaN();
  }
  return true;
}

}  // namespace zentor
