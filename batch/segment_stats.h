// Statistics of the run lengths an exact pass found: count, longest, shortest
// and median (in single precision, interpolated between the middle values).
#pragma once

#include <cstdint>

#include "batch/batch_row.h"

namespace zentor {

// False when the temporary copy for sorting cannot be allocated.
bool ComputeSegmentStats(const std::uint32_t* pnLengths, std::uint32_t nCount, SegmentStats& stats);

}  // namespace zentor
