// The median is taken from a sorted copy, so the run's segment array keeps the
// order in which the runs were found.
#include "batch/segment_stats.h"

#include <algorithm>
#include <memory>
#include <new>

namespace zentor {

bool ComputeSegmentStats(const std::uint32_t* pnLengths, std::uint32_t nCount,
                         SegmentStats& stats) {
  stats = SegmentStats{};
  stats.nCount = nCount;
  if (nCount == 0) return true;
  std::unique_ptr<std::uint32_t[]> pSorted(new (std::nothrow) std::uint32_t[nCount]);
  if (!pSorted) return false;
  std::copy(pnLengths, pnLengths + nCount, pSorted.get());
  std::sort(pSorted.get(), pSorted.get() + nCount);
  const std::uint32_t* s = pSorted.get();
  stats.nMin = s[0];
  stats.nMax = s[nCount - 1];
  if (nCount == 1) {
    stats.fMedian = static_cast<float>(s[0]);
    return true;
  }
  const float p = (static_cast<float>(nCount) - 1.0f) * 0.5f;
  const auto lo = static_cast<std::uint32_t>(p);
  const std::uint32_t hi = std::min(lo + 1, nCount - 1);
  const float f = p - static_cast<float>(lo);
  stats.fMedian = static_cast<float>(s[lo]) + static_cast<float>(s[hi] - s[lo]) * f;
  return true;
}

}  // namespace zentor
