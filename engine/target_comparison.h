// One loaded target of a run from start to end: index it, run the quick pass,
// apply the quick filter and, unless the filter rules it out, run the exact
// pass. Reports every failure as a message and polls the stop request between
// its steps. Loading the target and timing the whole comparison belong to the
// caller (batch/target_file.h).
#pragma once

#include <cstdint>

#include "engine/progress.h"
#include "engine/request_flags.h"
#include "engine/segment_array.h"
#include "engine/window_sum_index.h"

class CTextString;

namespace zentor {

// Returns true when the comparison finished (the exact pass ran to its end, or
// the quick filter ruled it out) and false on every failure and on a stop
// request that it noticed itself. Outputs that a way out does not reach keep
// the values the caller gave them; the message is replaced only on failure.
// pszTargetPath only completes messages.
bool CompareLoadedTarget(const std::uint8_t* pSource, std::uint32_t nSourceLength,
                         std::uint8_t* pCoverage, const CWindowSumIndex& sourceIndex,
                         const std::uint8_t* pTarget, std::uint32_t nTargetLength,
                         const char* pszTargetPath, std::uint32_t nWindow,
                         const CRequestFlags* pFlags, CProgressSink* pProgress, double& dQuick,
                         double dQuickFilter, double& dCc, CTextString& message,
                         SegmentArray& segments);

}  // namespace zentor
