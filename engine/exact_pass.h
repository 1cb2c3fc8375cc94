// The exact pass: looks every source window that no earlier run covers up in
// the target by sum and content, extends each match byte by byte in both
// directions, marks the window starts it covers, and records the run lengths.
#pragma once

#include <cstdint>

#include "engine/progress.h"
#include "engine/request_flags.h"
#include "engine/segment_array.h"
#include "engine/window_sum_index.h"

namespace zentor {

// The pass polls the stop request before every this many source entries and
// shows its progress at every this many entries after the first.
inline constexpr std::uint32_t kExactPassStopInterval = 10000;
inline constexpr std::uint32_t kExactPassProgressInterval = 200000;

struct ExactPassInput {
  const CWindowSumIndex* pSourceIndex;  // ties ordered
  const CWindowSumIndex* pTargetIndex;  // ties ordered
  const std::uint8_t* pSource;
  std::uint32_t nSourceLength;
  const std::uint8_t* pTarget;
  std::uint32_t nTargetLength;
  std::uint32_t nWindow;  // at most 65535
};

// Returns cc: extension steps divided by the number of source entries. When a
// stop request ends the pass early, the steps so far divided by the same
// number: the share of the window starts covered so far, a lower bound that
// never exceeds 1 (NaN when no entry was visited, or when the source index is
// empty). The coverage buffer holds one
// byte per source byte; the segment array receives one length per run. When
// memory runs out, *pbNoMemory is set and the pass ends at once.
double ExactPass(const ExactPassInput& input, std::uint8_t* pCoverage, SegmentArray& segments,
                 const CRequestFlags* pFlags, CProgressSink* pProgress, bool* pbNoMemory = nullptr);

// The running value of the pass after nCounter extension steps: the share of
// all nCount window starts covered so far.
inline double RunningCc(std::uint32_t nCounter, std::uint32_t nCount) {
  return static_cast<double>(nCounter) / static_cast<double>(nCount);
}

// The progress of the pass at entry i of nCount, with counter extension steps
// so far.
inline void ReportWalk(CProgressSink* pProgress, std::uint32_t i, std::uint32_t nCount,
                       std::uint32_t nCounter) {
  ReportProgress(pProgress, {WorkStage::kWalking, i, nCount, RunningCc(nCounter, nCount)});
}

}  // namespace zentor
