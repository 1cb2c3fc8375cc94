// Content ranks from the file's suffix array: the suffixes that start at a
// window, in suffix order, are the windows in content order; two neighbours
// hold the same n bytes exactly when their common prefix reaches n, which a
// linear pass by offset tells for every window. Both steps take linear time
// whatever the content, so a file of zeros costs no more than random bytes.
// The ranks are written over the predecessors' array and the order over the
// suffix array: the ranking needs 8 bytes per file byte.
#include "engine/content_rank.h"

#include <libsais.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <utility>

#include "engine/split_work.h"
#include "engine/window_bits.h"

namespace zentor {

namespace {

// A stop request is polled once per block of this many windows in the passes
// after the suffix sort; the sort itself cannot be interrupted.
constexpr std::uint32_t kStopBlock = std::uint32_t{1} << 18;

// Progress of the ranking: the suffix sort, the common prefixes, the grouping.
constexpr std::uint64_t kSteps = 4;

void Report(CProgressSink* pProgress, std::uint64_t nDone) {
  ReportProgress(pProgress, {WorkStage::kPreparing, nDone, kSteps});
}

#if defined(LIBSAIS_OPENMP)
int32_t ThreadCount(unsigned nThreads) {
  return static_cast<int32_t>(std::clamp(nThreads, 1u, 64u));
}
#endif

bool SuffixArray(const std::uint8_t* pBytes, std::uint32_t nLength, unsigned nThreads,
                 LargeVector<std::uint32_t>& sa) {
  sa.resize(nLength);
  auto* pSa = reinterpret_cast<int32_t*>(sa.data());
  const auto n = static_cast<int32_t>(nLength);
#if defined(LIBSAIS_OPENMP)
  return libsais_omp(pBytes, pSa, n, 0, nullptr, ThreadCount(nThreads)) == 0;
#else
  static_cast<void>(nThreads);
  return libsais(pBytes, pSa, n, 0, nullptr) == 0;
#endif
}

// Puts the windows of one group (equal bytes) in ascending offset order. The
// suffix order lists a run of one byte or a repeated pattern backwards, and
// most groups hold one or two windows, so the usual cases cost a pass.
void SortGroup(std::uint32_t* pFirst, std::uint32_t* pEnd) {
  if (pEnd - pFirst < 2) return;
  if (std::is_sorted(pFirst, pEnd)) return;
  if (std::is_sorted(pFirst, pEnd, std::greater<std::uint32_t>())) {
    std::reverse(pFirst, pEnd);
    return;
  }
  std::sort(pFirst, pEnd);
}

// Bit p: window p shares its n bytes with the suffix before it in suffix
// order. Each window's predecessor is noted by offset (phi), then the common
// prefixes are found by offset, capped at n: as with the full common
// prefixes, the one of window p + 1 is at least that of window p less one, so
// the pass compares about two bytes per window whatever the content. Two
// threads share both passes. phi is working memory of a word per file byte.
LargeVector<std::uint64_t> ReachingWindows(const std::uint8_t* pBytes,
                                           const LargeVector<std::uint32_t>& sa,
                                           std::uint32_t nCount, std::uint32_t nWindow,
                                           unsigned nThreads, LargeVector<std::uint32_t>& phi) {
  constexpr std::uint32_t kNoPrevious = 0xFFFFFFFFu;
  constexpr std::uint32_t kSplitFrom = std::uint32_t{1} << 16;
  const auto nLength = static_cast<std::uint32_t>(sa.size());
  phi.resize(nLength);
  const std::uint32_t* pSa = sa.data();
  std::uint32_t* pPhi = phi.data();
  SplitWork(nLength, nThreads, kSplitFrom, [=](std::uint32_t nBegin, std::uint32_t nEnd) {
    constexpr std::uint32_t kAhead = 32;  // written all over: fetch ahead
    for (std::uint32_t i = nBegin; i < nEnd; ++i) {
      if (i + kAhead < nEnd) __builtin_prefetch(&pPhi[pSa[i + kAhead]], 1);
      pPhi[pSa[i]] = i == 0 ? kNoPrevious : pSa[i - 1];
    }
  });
  LargeVector<std::uint64_t> reaches((std::size_t{nCount} + 63) / 64, 0);
  std::uint64_t* pReaches = reaches.data();
  SplitWork(nCount, nThreads, kSplitFrom, [=](std::uint32_t nBegin, std::uint32_t nEnd) {
    constexpr std::uint32_t kAhead = 16;  // the predecessors' bytes are read all over
    std::uint32_t l = 0;
    for (std::uint32_t p = nBegin; p < nEnd; ++p) {
      if (p + kAhead < nEnd && pPhi[p + kAhead] != kNoPrevious)
        __builtin_prefetch(pBytes + pPhi[p + kAhead]);
      const std::uint32_t q = pPhi[p];
      if (q == kNoPrevious) {
        l = 0;
        continue;
      }
      const std::uint32_t nMax = std::min(nWindow, nLength - std::max(p, q));
      while (l < nMax && pBytes[p + l] == pBytes[q + l]) ++l;
      if (l >= nWindow) SetBit(pReaches, p);
      l -= l > 0 ? 1 : 0;
    }
  });
  return reaches;
}

// Keeps the suffixes that start at a window (offsets below nCount) in suffix
// order at the front of sa, sorts each group of equal windows by offset and
// marks where groups begin. A window's common prefix with the window before
// it counts only when that neighbour is itself a window: the one suffix in
// between that may share n bytes, the last n bytes of the file, sorts before
// every window it equals.
bool FormGroups(LargeVector<std::uint32_t>& sa, const LargeVector<std::uint64_t>& reaches,
                std::uint32_t nCount, WindowGroups& groups, const CRequestFlags* pFlags) {
  const auto nLength = static_cast<std::uint32_t>(sa.size());
  std::uint32_t* pSa = sa.data();
  const std::uint64_t* pReaches = reaches.data();
  groups.sameAsPrevious.assign((std::size_t{nCount} + 63) / 64, 0);
  groups.firstOfContent.assign((std::size_t{nCount} + 63) / 64, 0);
  std::uint64_t* pSame = groups.sameAsPrevious.data();
  std::uint64_t* pFirst = groups.firstOfContent.data();
  const auto closeGroup = [&](std::uint32_t nBegin, std::uint32_t nEnd) {
    if (nBegin == nEnd) return;
    SortGroup(pSa + nBegin, pSa + nEnd);
    SetBit(pFirst, pSa[nBegin]);
  };
  std::uint32_t nKept = 0, nGroup = 0;
  bool bPreviousIsWindow = false;
  constexpr std::uint32_t kAhead = 32;  // the bits are read and set all over: fetch ahead
  for (std::uint32_t i = 0; i < nLength; ++i) {
    if (i % kStopBlock == 0 && StopRequested(pFlags)) return false;
    if (i + kAhead < nLength && pSa[i + kAhead] < nCount) {
      __builtin_prefetch(&pReaches[pSa[i + kAhead] >> 6]);
      __builtin_prefetch(&pFirst[pSa[i + kAhead] >> 6], 1);
    }
    const std::uint32_t p = pSa[i];
    if (p >= nCount) {
      bPreviousIsWindow = false;
      continue;
    }
    if (bPreviousIsWindow && TestBit(pReaches, p)) {
      SetBit(pSame, nKept);
    } else {
      closeGroup(nGroup, nKept);
      nGroup = nKept;
    }
    pSa[nKept++] = p;
    bPreviousIsWindow = true;
  }
  closeGroup(nGroup, nKept);
  return true;
}

bool GroupOrThrow(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                  WindowGroups& groups, unsigned nThreads, const CRequestFlags* pFlags,
                  CProgressSink* pProgress) {
  if (nLength > static_cast<std::uint32_t>(std::numeric_limits<int32_t>::max()) ||
      StopRequested(pFlags))
    return false;
  Report(pProgress, 0);
  if (!SuffixArray(pBytes, nLength, nThreads, groups.order) || StopRequested(pFlags)) return false;
  Report(pProgress, 2);
  const std::uint32_t nCount = nLength - nWindow;
  const LargeVector<std::uint64_t> reaches =
      ReachingWindows(pBytes, groups.order, nCount, nWindow, nThreads, groups.spare);
  if (StopRequested(pFlags)) return false;
  Report(pProgress, 3);
  if (!FormGroups(groups.order, reaches, nCount, groups, pFlags)) return false;
  groups.order.resize(nCount);
  Report(pProgress, kSteps);
  return true;
}

}  // namespace

bool GroupWindows(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                  WindowGroups& groups, unsigned nThreads, const CRequestFlags* pFlags,
                  CProgressSink* pProgress) {
  bool bDone = false;
  try {
    bDone = GroupOrThrow(pBytes, nLength, nWindow, groups, nThreads, pFlags, pProgress);
  } catch (const std::bad_alloc&) {
    bDone = false;
  }
  if (!bDone) groups = WindowGroups();
  return bDone;
}

bool RankWindows(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                 LargeVector<std::uint32_t>& ranks, LargeVector<std::uint32_t>& order,
                 unsigned nThreads, const CRequestFlags* pFlags, CProgressSink* pProgress) {
  WindowGroups groups;
  if (!GroupWindows(pBytes, nLength, nWindow, groups, nThreads, pFlags, pProgress)) {
    ranks.clear();
    order.clear();
    return false;
  }
  const auto nCount = static_cast<std::uint32_t>(groups.order.size());
  ranks = std::move(groups.spare);
  std::uint32_t nRank = 0;
  for (std::uint32_t i = 0; i < nCount; ++i) {
    if (!TestBit(groups.sameAsPrevious.data(), i)) nRank = i;
    ranks[groups.order[i]] = nRank;
  }
  ranks.resize(nCount);
  order = std::move(groups.order);
  return true;
}

}  // namespace zentor
