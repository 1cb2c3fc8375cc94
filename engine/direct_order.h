// The visiting order of a source made straight from its window sums: a
// counting sort by sum, then each sum's windows ordered by their leading
// bytes, ties settled byte by byte. Where windows differ early (random bytes,
// most files) this costs a few passes and no suffix sort; where many windows
// share long stretches it gives up after a bounded amount of work, and the
// caller groups the windows through the suffix order instead.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/large_buffer.h"
#include "engine/progress.h"
#include "engine/request_flags.h"

namespace zentor {

struct SumCount {
  std::uint32_t nSum;
  std::uint32_t nCount;  // windows with that sum
};

// The least and greatest window sums.
struct SumRange {
  std::uint32_t nMin = 0, nMax = 0;
};

// The order in which the exact pass visits the windows.
struct VisitingOrder {
  // Window offsets by (sum, bytes in memcmp order, offset).
  LargeVector<std::uint32_t> visit;
  // Bit i: the window visit[i] has the same bytes as visit[i - 1].
  LargeVector<std::uint64_t> sameAsPrevious;
  // Bit p: window p is the lowest offset of its content.
  LargeVector<std::uint64_t> firstOfContent;
  // By ascending sum.
  std::vector<SumCount> sums;
};

enum class DirectOrder : std::uint8_t {
  kDone,
  kTooCostly,  // too many windows alike: order is left empty
  kStopped,    // a stop request came: order is left empty
};

// Orders the windows at offsets 0 to L - n - 1 of the L bytes at pBytes
// (L > n), whose sums lie in range. A sample of every sixteenth sum is tried
// first, apart, so that a file this does not suit costs little more than a
// pass. nThreads threads share the passes. Throws std::bad_alloc when its
// memory cannot be had. pProgress hears of its steps as thousandths of the
// whole preparation, up to 750.
DirectOrder OrderDirectly(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                          SumRange range, unsigned nThreads, const CRequestFlags* pFlags,
                          CProgressSink* pProgress, VisitingOrder& order);

}  // namespace zentor
