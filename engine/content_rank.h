// Content ranks of the windows of n bytes of one file: two windows get the same
// rank exactly when their n bytes are equal, and a smaller rank exactly when
// their bytes compare smaller (unsigned, first difference deciding). Built from
// the file's suffix array in linear time, so the cost does not depend on how
// often the content repeats: a file of zeros costs no more than random bytes.
#pragma once

#include <cstdint>

#include "engine/large_buffer.h"
#include "engine/progress.h"
#include "engine/request_flags.h"

namespace zentor {

// The windows of one file grouped by their bytes.
struct WindowGroups {
  // The window offsets sorted by (content, offset).
  LargeVector<std::uint32_t> order;
  // Bit i: the window order[i] has the same bytes as order[i - 1].
  LargeVector<std::uint64_t> sameAsPrevious;
  // Bit p: window p is the lowest offset of its content.
  LargeVector<std::uint64_t> firstOfContent;
  // Working memory of one word per file byte that the grouping no longer
  // needs, left for the caller to reuse.
  LargeVector<std::uint32_t> spare;
};

// Groups the windows at offsets 0 to L - n - 1 of the L bytes at pBytes.
// False when the working memory cannot be allocated or a stop is requested
// through pFlags (polled between the steps and once per block of windows
// after the suffix sort); groups is then left empty. Needs n >= 1 and
// n < L < 2^31. nThreads threads share the suffix sort where the build has
// them. The working memory is 8 bytes per file byte, which order and spare
// keep. pProgress hears of every step done.
bool GroupWindows(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                  WindowGroups& groups, unsigned nThreads = 1,
                  const CRequestFlags* pFlags = nullptr, CProgressSink* pProgress = nullptr);

// Fills ranks[k] for the windows at offsets 0 to L - n - 1, and order with
// those offsets sorted by (rank, offset); a rank is the place of its
// content's first window in that order. Fails and works as GroupWindows.
bool RankWindows(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                 LargeVector<std::uint32_t>& ranks, LargeVector<std::uint32_t>& order,
                 unsigned nThreads = 1, const CRequestFlags* pFlags = nullptr,
                 CProgressSink* pProgress = nullptr);

}  // namespace zentor
