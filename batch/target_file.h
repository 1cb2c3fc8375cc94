// One target of a run from its path to its values: load it (batch/file_loader.h),
// hand its bytes to the comparer (the engine takes bytes, never paths) and
// measure the time of the whole.
#pragma once

#include <cstdint>

#include "batch/file_loader.h"
#include "batch/target_source.h"
#include "engine/comparer.h"
#include "engine/request_flags.h"

namespace zentor {

struct TargetFileResult {
  FileLoad load;                // the loader's result and the target's length
  ComparisonResult comparison;  // its outcome counts once the target was loaded
  std::int32_t nTimeMs = 0;     // the whole, loading included
};

// Loads the target at pszPath and compares it with the comparer's source. A
// stop request noticed while loading gives the outcome kStopped, or kSkipped
// when the request is a skip. With pWatch, its TargetRead sees the bytes
// (as target nIndex) before they are compared.
TargetFileResult CompareTargetFile(CComparer& comparer, const char* pszPath,
                                   const CRequestFlags* pFlags,
                                   const CTargetSource* pWatch = nullptr, long nIndex = 0);

// Compares bytes held in memory as a target of nLength bytes, timed the same
// way; bytes of 2 GiB or more are refused as a file that large is.
TargetFileResult CompareTargetBytes(CComparer& comparer, const std::uint8_t* pBytes,
                                    std::uint64_t nLength);

}  // namespace zentor
