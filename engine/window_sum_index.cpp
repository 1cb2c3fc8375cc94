// Building, ordering and searching the window-sum index.
#include "engine/window_sum_index.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "engine/content_rank.h"
#include "engine/window_bits.h"

namespace zentor {

namespace {

constexpr std::uint32_t kTieStopInterval = 10000;
constexpr std::uint32_t kQuickStopInterval = 1000;

// Stable radix sort by sum (sums have at most 24 bits), so entries that come in
// offset order leave ordered by (sum, offset). Fewer entries than buckets are
// sorted by comparison, which gives the same order without scanning the
// buckets. False when no scratch memory.
bool RadixSortBySum(WindowSumEntry* pEntries, std::uint32_t nCount) {
  constexpr unsigned kBits = 12;
  constexpr std::uint32_t kBuckets = 1u << kBits;
  if (nCount < kBuckets) {
    std::stable_sort(
        pEntries, pEntries + nCount,
        [](const WindowSumEntry& a, const WindowSumEntry& b) { return a.sum < b.sum; });
    return true;
  }
  std::unique_ptr<WindowSumEntry[]> pScratch(new (std::nothrow) WindowSumEntry[nCount]);
  if (!pScratch) return false;
  std::vector<std::uint32_t> counts(kBuckets);
  WindowSumEntry* pFrom = pEntries;
  WindowSumEntry* pTo = pScratch.get();
  for (unsigned shift = 0; shift < 24; shift += kBits) {
    std::fill(counts.begin(), counts.end(), 0u);
    for (std::uint32_t i = 0; i < nCount; ++i) ++counts[(pFrom[i].sum >> shift) & (kBuckets - 1)];
    std::uint32_t nStart = 0;
    for (auto& c : counts) nStart += std::exchange(c, nStart);
    for (std::uint32_t i = 0; i < nCount; ++i)
      pTo[counts[(pFrom[i].sum >> shift) & (kBuckets - 1)]++] = pFrom[i];
    std::swap(pFrom, pTo);
  }
  // An even number of passes leaves the result in pEntries.
  return true;
}

int CompareWindows(const std::uint8_t* pA, const std::uint8_t* pB, std::uint32_t nWindow) {
  return std::memcmp(pA, pB, nWindow);
}

}  // namespace

bool CWindowSumIndex::Build(const std::uint8_t* pBytes, std::uint32_t nLength,
                            std::uint32_t nWindow) {
  if (nLength < nWindow) return false;
  Release();
  // L - n windows, not L - n + 1: kept on purpose, since cc and cc_quick are
  // shares of this count and every report written so far holds them; the
  // bytes of the window at L - n still count through the extension of matches.
  const std::uint32_t nCount = nLength - nWindow;
  m_pEntries.reset(new (std::nothrow) WindowSumEntry[nCount > 0 ? nCount : 1]);
  if (!m_pEntries) return false;
  m_nCount = nCount;
  if (nCount == 0) return true;
  WindowSumEntry* pEntries = m_pEntries.get();
  ForEachWindowSum(pBytes, nCount, nWindow, [pEntries](std::uint32_t k, std::uint32_t nSum) {
    pEntries[k] = {nSum, k};
  });
  return true;
}

void CWindowSumIndex::SortBySum() {
  m_bTiesOrdered = false;
  m_pbSameAsPrevious.reset();
  WindowSumEntry* pBegin = m_pEntries.get();
  if (m_nCount < 2 || RadixSortBySum(pBegin, m_nCount)) return;
  std::sort(pBegin, pBegin + m_nCount, [](const WindowSumEntry& a, const WindowSumEntry& b) {
    return a.sum != b.sum ? a.sum < b.sum : a.offset < b.offset;
  });
}

bool CWindowSumIndex::SortTies(const std::uint8_t* pBytes, std::uint32_t nLength,
                               std::uint32_t nWindow, const CRequestFlags* pFlags) {
  LargeVector<std::uint32_t> ranks, order;
  if (m_nCount < 2) {
    m_bTiesOrdered = true;
    MarkIdenticalNeighbours(ranks);
    return true;
  }
  if (!RankWindows(pBytes, nLength, nWindow, ranks, order)) return false;
  const std::unique_ptr<WindowSumEntry[]> pOrdered = OrderedByContent(order);
  order = LargeVector<std::uint32_t>();
  if (!pOrdered) return false;
  // Each run of equal sums takes its content order in turn, so a stop request
  // leaves the runs before it ordered and the rest in their sum order.
  WindowSumEntry* pEntries = m_pEntries.get();
  std::uint32_t nRunStart = 0;
  for (std::uint32_t i = 1; i < m_nCount; ++i) {
    if (i % kTieStopInterval == 0 && StopRequested(pFlags)) return false;
    if (pEntries[i - 1].sum != pEntries[i].sum) {
      std::copy(pOrdered.get() + nRunStart, pOrdered.get() + i, pEntries + nRunStart);
      nRunStart = i;
    }
  }
  std::copy(pOrdered.get() + nRunStart, pOrdered.get() + m_nCount, pEntries + nRunStart);
  MarkIdenticalNeighbours(ranks);
  m_bTiesOrdered = true;
  return true;
}

// All entries in (sum, content, offset) order: the offsets in (content rank,
// offset) order, stably radix-sorted by sum. Null when no memory.
std::unique_ptr<WindowSumEntry[]> CWindowSumIndex::OrderedByContent(
    const LargeVector<std::uint32_t>& order) const {
  std::vector<std::uint32_t> sumAt;
  try {
    sumAt.resize(m_nCount);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  for (std::uint32_t k = 0; k < m_nCount; ++k) sumAt[m_pEntries[k].offset] = m_pEntries[k].sum;
  std::unique_ptr<WindowSumEntry[]> pOrdered(new (std::nothrow) WindowSumEntry[m_nCount]);
  if (!pOrdered) return nullptr;
  for (std::uint32_t k = 0; k < m_nCount; ++k) pOrdered[k] = {sumAt[order[k]], order[k]};
  if (!RadixSortBySum(pOrdered.get(), m_nCount)) return nullptr;
  return pOrdered;
}

void CWindowSumIndex::MarkIdenticalNeighbours(const LargeVector<std::uint32_t>& ranks) {
  if (m_nCount == 0) return;
  m_pbSameAsPrevious.reset(new (std::nothrow) std::uint8_t[m_nCount]);
  if (!m_pbSameAsPrevious) return;  // lookups then compare the bytes instead
  m_pbSameAsPrevious[0] = 0;
  for (std::uint32_t i = 1; i < m_nCount; ++i) {
    const WindowSumEntry& a = m_pEntries[i - 1];
    const WindowSumEntry& b = m_pEntries[i];
    m_pbSameAsPrevious[i] = a.sum == b.sum && ranks[a.offset] == ranks[b.offset];
  }
}

bool CWindowSumIndex::FindSum(std::uint32_t nSum, std::uint32_t& nPosition) const {
  const WindowSumEntry* e = m_pEntries.get();
  if (m_nCount == 0 || nSum > e[m_nCount - 1].sum || nSum < e[0].sum) return false;
  std::int64_t lo = 0;
  std::int64_t hi = m_nCount - 1;
  if (m_nCount >= 6) {
    std::int64_t mid = m_nCount / 2;
    for (;;) {
      const std::uint32_t v = e[mid].sum;
      if (nSum == v) {
        nPosition = static_cast<std::uint32_t>(mid);
        return true;
      }
      if (nSum < v) {
        hi = mid - 1;
      } else {
        lo = mid + 1;
      }
      if (hi - lo < 4) break;
      mid = lo + (hi - lo) / 2;
    }
  }
  for (std::int64_t p = lo; p <= hi; ++p) {
    if (e[p].sum == nSum) {
      nPosition = static_cast<std::uint32_t>(p);
      return true;
    }
    if (nSum < e[p].sum) return false;
  }
  return false;
}

double CWindowSumIndex::QuickPass(const CWindowSumIndex& target,
                                  const CRequestFlags* pFlags) const {
  if (m_nCount == 0) return std::numeric_limits<double>::quiet_NaN();
  std::uint32_t nHits = 0;
  bool bFound = false;
  std::uint32_t nPosition = 0;
  for (std::uint32_t i = 0; i < m_nCount; ++i) {
    if (i % kQuickStopInterval == 0 && StopRequested(pFlags)) return -1.0;
    const std::uint32_t s = m_pEntries[i].sum;
    if (i == 0 || s != m_pEntries[i - 1].sum) bFound = target.FindSum(s, nPosition);
    if (bFound) ++nHits;
  }
  return static_cast<double>(nHits) / static_cast<double>(m_nCount);
}

bool CWindowSumIndex::FindSumRun(std::uint32_t nSum, std::uint32_t& nFirst,
                                 std::uint32_t& nEnd) const {
  std::uint32_t nFound = 0;
  if (!FindSum(nSum, nFound)) return false;
  const WindowSumEntry* e = m_pEntries.get();
  const auto sumLess = [](const WindowSumEntry& x, std::uint32_t s) { return x.sum < s; };
  const auto lessSum = [](std::uint32_t s, const WindowSumEntry& x) { return s < x.sum; };
  nFirst = static_cast<std::uint32_t>(std::lower_bound(e, e + nFound, nSum, sumLess) - e);
  nEnd = static_cast<std::uint32_t>(std::upper_bound(e + nFound, e + m_nCount, nSum, lessSum) - e);
  return true;
}

bool CWindowSumIndex::LookupWindow(std::uint32_t nSum, const std::uint8_t* pQuery,
                                   std::uint32_t nWindow, const std::uint8_t* pBytes,
                                   std::uint32_t& nPosition) const {
  std::uint32_t nFirst = 0;
  std::uint32_t nEnd = 0;
  if (!FindSumRun(nSum, nFirst, nEnd)) return false;
  const WindowSumEntry* pBegin = m_pEntries.get();
  const WindowSumEntry* pFirst = pBegin + nFirst;
  const WindowSumEntry* pEnd = pBegin + nEnd;
  // The first window not smaller than the query: among identical windows the
  // one of lowest offset, since identical windows keep ascending offsets.
  const WindowSumEntry* pHit = std::partition_point(pFirst, pEnd, [&](const WindowSumEntry& e) {
    return CompareWindows(pBytes + e.offset, pQuery, nWindow) < 0;
  });
  if (pHit == pEnd || CompareWindows(pBytes + pHit->offset, pQuery, nWindow) != 0) return false;
  nPosition = static_cast<std::uint32_t>(pHit - pBegin);
  return true;
}

void CWindowSumIndex::Release() {
  m_pEntries.reset();
  m_pbSameAsPrevious.reset();
  m_nCount = 0;
  m_bTiesOrdered = false;
}

}  // namespace zentor
