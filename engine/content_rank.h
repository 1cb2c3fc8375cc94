// Content ranks of the windows of n bytes of one file: two windows get the same
// rank exactly when their n bytes are equal, and a smaller rank exactly when
// their bytes compare smaller (unsigned, first difference deciding). Built by
// prefix doubling with radix sorts, so the cost does not depend on how often
// the content repeats: a file of zeros costs no more than random bytes.
#pragma once

#include <cstdint>

#include "engine/large_buffer.h"
#include "engine/progress.h"
#include "engine/request_flags.h"

namespace zentor {

// Fills ranks[k] for the windows at offsets 0 to L - n - 1, and order with
// those offsets sorted by (rank, offset). False when the working memory
// cannot be allocated, or when a stop is requested through pFlags (polled
// once per block of windows, so a stop acts within a fraction of a second);
// both are then left empty. Needs n >= 1 and L > n. nThreads threads share
// each round's work. pProgress hears of every round done, out of the most
// rounds that the window may take.
bool RankWindows(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                 LargeVector<std::uint32_t>& ranks, LargeVector<std::uint32_t>& order,
                 unsigned nThreads = 1, const CRequestFlags* pFlags = nullptr,
                 CProgressSink* pProgress = nullptr);

}  // namespace zentor
