// One target compared with a prepared source: the same steps, messages and
// results as the target comparison over indexes, at the cost of two scans of
// the target and one walk of the source.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/prepared_source.h"
#include "engine/progress.h"
#include "engine/request_flags.h"
#include "engine/segment_array.h"
#include "engine/target_work.h"

class CTextString;

namespace zentor {

struct PreparedComparisonResult {
  std::uint32_t nTargetLength = 0;
  double dQuick = 1.0;  // outputs a way out does not reach keep their values
  double dCc = -1.0;
  std::int32_t nTimeMs = 0;
  // The shares of the source's and the target's bytes that lie in windows
  // the other file holds; NaN unless the exact pass ran to its end (0 for a
  // target shorter than the window).
  double dSrcShared = std::numeric_limits<double>::quiet_NaN();
  double dTgtShared = std::numeric_limits<double>::quiet_NaN();
};

// The memory that comparing a target of nLength bytes takes beyond what a
// comparer keeps for the whole run: the target's bytes and room for the
// chunks of its window look-ups.
inline std::uint64_t TargetMemoryNeeded(std::uint32_t nLength) {
  constexpr std::uint64_t kChunkRoom = std::uint64_t{4} << 20;
  return std::uint64_t{nLength} + kChunkRoom;
}

// Compares the bytes of a loaded target. pszPath only completes messages.
bool CompareTargetBytes(const CPreparedSource& source, const std::uint8_t* pBytes,
                        std::uint32_t nLength, const char* pszPath, double dQuickFilter,
                        CTargetWork& work, const CRequestFlags* pFlags, CProgressSink* pProgress,
                        PreparedComparisonResult& result, CTextString& message,
                        SegmentArray& segments);

}  // namespace zentor
