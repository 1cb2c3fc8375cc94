// The steps of one target comparison and the messages of each way out.
#include "engine/target_comparison.h"

#include "engine/comparison_messages.h"
#include "engine/exact_pass.h"
#include "support/text_string.h"

namespace zentor {

namespace {

// Bundles the arguments that stay the same through one comparison, so that the steps can share
// them. It owns nothing: the pointers and references belong to the caller and must outlive the
// call. The source index, message and segments are references, so changes to the last two reach
// the caller directly.
struct Comparison {
  const std::uint8_t* pSource;
  std::uint32_t nSourceLength;
  std::uint8_t* pCoverage;
  const CWindowSumIndex& sourceIndex;
  const char* pszPath;
  std::uint32_t nWindow;
  const CRequestFlags* pFlags;
  CProgressSink* pProgress;
  double dQuickFilter;
  CTextString& message;
  SegmentArray& segments;
};

// Steps from the loaded bytes to the end of the exact pass.
bool CompareLoaded(const Comparison& c, const std::uint8_t* pBytes, std::uint32_t nLength,
                   double& dQuick, double& dCc) {
  if (nLength < c.nWindow) {
    dQuick = 0.0;
    dCc = 0.0;
    return FailWith(c.message, kTooShortMessage);
  }
  CWindowSumIndex target;
  if (!target.Build(pBytes, nLength, c.nWindow)) {
    // The stop request is asked about first, so a build that fails while a stop is pending is
    // reported as stopped, not as out of memory.
    if (StopRequested(c.pFlags)) return FailWith(c.message, kStopRequestedMessage);
    return FailWith(c.message, kNoMemoryMessage, c.pszPath);
  }
  if (StopRequested(c.pFlags)) return FailWith(c.message, kStopRequestedMessage);
  target.SortBySum();
  if (StopRequested(c.pFlags)) return FailWith(c.message, kStopRequestedMessage);
  dQuick = c.sourceIndex.QuickPass(target, c.pFlags);
  // A filtered target counts as finished. It returns before dCc and the segments are touched, so
  // both still hold what the caller passed in.
  if (c.dQuickFilter > 0.0 && c.dQuickFilter > dQuick) return true;
  if (StopRequested(c.pFlags)) return FailWith(c.message, kStopRequestedMessage);
  // An index with no entries has no ties to order. A false result with a stop pending passes on to
  // the next check, which gives the stop message.
  if (target.Count() > 0 && !target.SortTies(pBytes, nLength, c.nWindow, c.pFlags) &&
      !StopRequested(c.pFlags)) {
    return FailWith(c.message, kNoMemoryMessage, c.pszPath);
  }
  if (StopRequested(c.pFlags)) return FailWith(c.message, kStopRequestedMessage);
  // The array serves one target after another: resetting the count drops the previous target's
  // runs but keeps the capacity already grown.
  c.segments.nCount = 0;
  bool bNoMemory = false;
  const ExactPassInput input{&c.sourceIndex, &target, c.pSource, c.nSourceLength,
                             pBytes,         nLength, c.nWindow};
  // dCc is assigned before the checks below, so it is overwritten even when this function then
  // returns false.
  dCc = ExactPass(input, c.pCoverage, c.segments, c.pFlags, c.pProgress, &bNoMemory);
  // Here lack of memory comes before a stop request, the reverse of the order used for the build.
  if (bNoMemory) return FailWith(c.message, kNoMemoryMessage, c.pszPath);
  if (StopRequested(c.pFlags)) return FailWith(c.message, kStopRequestedMessage);
  return true;
}

}  // namespace

bool CompareLoadedTarget(const std::uint8_t* pSource, std::uint32_t nSourceLength,
                         std::uint8_t* pCoverage, const CWindowSumIndex& sourceIndex,
                         const std::uint8_t* pTarget, std::uint32_t nTargetLength,
                         const char* pszTargetPath, std::uint32_t nWindow,
                         const CRequestFlags* pFlags, CProgressSink* pProgress, double& dQuick,
                         double dQuickFilter, double& dCc, CTextString& message,
                         SegmentArray& segments) {
  // The initialisers follow the order in which the members are declared, so a member moved or
  // added there must be matched here.
  const Comparison c{pSource, nSourceLength, pCoverage,    sourceIndex, pszTargetPath, nWindow,
                     pFlags,  pProgress,     dQuickFilter, message,     segments};
  return CompareLoaded(c, pTarget, nTargetLength, dQuick, dCc);
}

}  // namespace zentor
