// Sorting the runs an exact pass found, in the order it found them, by their
// source offsets.
#include "batch/shared_runs.h"

#include <algorithm>
#include <new>

namespace zentor {

bool CollectSharedRuns(const SegmentArray& segments, std::vector<SharedRun>& runs) {
  runs.clear();
  if (segments.nCount > 0 && !segments.pPlaces) return false;
  try {
    runs.reserve(segments.nCount);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::uint32_t k = 0; k < segments.nCount; ++k) {
    const SegmentPlace& place = segments.pPlaces[k];
    runs.push_back(SharedRun{place.nSource, place.nTarget, segments.pnLengths[k]});
  }
  std::sort(runs.begin(), runs.end(),
            [](const SharedRun& a, const SharedRun& b) { return a.nSource < b.nSource; });
  return true;
}

}  // namespace zentor
