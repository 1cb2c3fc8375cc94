// Comparing one target's bytes with a prepared source: the same results as
// indexing the target and running the quick and exact passes, without sorting
// anything of the target, at a cost that follows the target's size rather
// than the source's. One scan marks the target's window sums; a second finds,
// for every source content the target holds, the target window of lowest
// offset with the same bytes; the exact pass then visits just those contents
// in the source's visiting order.
#pragma once

#include <cstdint>

#include "engine/prepared_source.h"
#include "engine/progress.h"
#include "engine/request_flags.h"
#include "engine/segment_array.h"
#include "engine/target_work.h"

namespace zentor {

struct TargetBytes {
  const std::uint8_t* pBytes;
  std::uint32_t nLength;
};

// Marks the sums of the target's windows (offsets 0 to Lt - n - 1). The
// work must have been tidied since the last target.
void MarkTargetSums(const CPreparedSource& source, TargetBytes target, CTargetWork& work);

// cc_quick from the marked sums: the share of source windows whose sum the
// target has. -1.0 when a stop request is set, NaN when the source has no
// window.
double QuickFromSums(const CPreparedSource& source, CTargetWork& work, const CRequestFlags* pFlags);

// Matches every target window with a source window of the same bytes, if
// any, and keeps for each source content the first target window that holds
// it; a target of several chunks reports each chunk done. False
// when a stop request ended the scan, or when memory ran out (*pbNoMemory
// set).
bool MatchTargetWindows(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                        const CRequestFlags* pFlags, CProgressSink* pProgress, bool* pbNoMemory);

// The exact pass over the matches: cc as the exact pass gives it, the run
// lengths appended to segments. *pbNoMemory is set when the segment array
// cannot grow.
double WalkSource(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                  SegmentArray& segments, const CRequestFlags* pFlags, CProgressSink* pProgress,
                  bool* pbNoMemory);

// After a walk that ran to its end: the share of the source's bytes that lie
// in n-byte windows whose bytes the target also holds, and the same for the
// target's bytes. Every window counts, the last one of each file included.
// The source's stretches are kept in the work when it keeps spans. False
// when memory runs out.
bool ComputeShares(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                   double& dSourceShare, double& dTargetShare);

}  // namespace zentor
