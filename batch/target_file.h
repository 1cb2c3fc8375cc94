// The first steps of every target comparison: open the target, take its
// length, allocate, read it whole and close it, each with its own message and
// with the stop request polled between them; then hand the bytes to the
// comparison proper (the engine takes bytes, never paths). Measures the time
// of the whole comparison.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/comparer.h"
#include "engine/progress.h"
#include "engine/request_flags.h"
#include "engine/segment_array.h"
#include "engine/window_sum_index.h"

class CTextString;

namespace zentor {

using LoadedTargetStep = std::function<bool(const std::uint8_t* pBytes, std::uint32_t nLength)>;

// Sets the target length to 0, loads the target and runs the step on its
// bytes; the time covers everything. Gives the step's result, or false with
// the message of the step that failed.
bool CompareTargetFile(const char* pszPath, const CRequestFlags* pFlags, CTextString& message,
                       std::uint32_t& nTargetLength, std::int32_t& nTimeMs,
                       const LoadedTargetStep& step);

// The target comparison over indexes (CompareLoadedTarget) of the file at
// pszTargetPath: true when the comparison finished (the exact pass ran to its
// end, or the quick filter ruled it out), false on every failure and on a stop
// request that it noticed itself. Outputs that a way out does not reach keep
// the values the caller gave them; the message is replaced only on failure.
bool CompareTarget(const std::uint8_t* pSource, std::uint32_t nSourceLength,
                   std::uint8_t* pCoverage, const CWindowSumIndex& sourceIndex,
                   const char* pszTargetPath, std::uint32_t& nTargetLength, std::uint32_t nWindow,
                   const CRequestFlags* pFlags, CProgressSink* pProgress, double& dQuick,
                   double dQuickFilter, double& dCc, std::int32_t& nTimeMs, CTextString& message,
                   SegmentArray& segments);

// Loads the target at pszPath and compares it with the comparer's source;
// true when the comparison finished (or the quick filter ruled the exact pass
// out). The message tells why it did not: the loading's or the outcome's.
bool CompareTargetPrepared(CComparer& comparer, const char* pszPath, const CRequestFlags* pFlags,
                           ComparisonResult& result, std::uint32_t& nTargetLength,
                           std::int32_t& nTimeMs, CTextString& message);

}  // namespace zentor
