// The shared runs of one target as the outputs that show where the shared
// content lies need them: where each run begins in the source and in the
// target and how long it is, ordered by source offset; and the stretches of
// the source that windows shared with the target cover.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/covered_bytes.h"
#include "engine/segment_array.h"

namespace zentor {

struct SharedRun {
  std::uint32_t nSource = 0;  // first byte in the source
  std::uint32_t nTarget = 0;  // first byte in the target
  std::uint32_t nLength = 0;
  bool operator==(const SharedRun&) const = default;
};

// Source bytes [nBegin, nEnd) that lie inside windows of n bytes that also
// occur in the target. A target's spans are merged (none touch) and ascend.
using SharedSpan = ByteSpan;

// The runs of a segment array that kept its places, by source offset (runs
// never begin at the same source offset). False when there is no memory for
// them, or when the array kept no places.
bool CollectSharedRuns(const SegmentArray& segments, std::vector<SharedRun>& runs);

}  // namespace zentor
