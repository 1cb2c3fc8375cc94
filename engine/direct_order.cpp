// The visiting order from the window sums: the windows are counted by sum and
// placed by sum in offset order (two threads take one half of the offsets
// each), each with its first four bytes read as one big-endian number, which
// orders windows as memcmp does; then every sum's windows are sorted by those
// numbers. Windows whose first four bytes agree are compared from there on;
// the bytes those comparisons read are counted, and past a budget of a few
// bytes per window the work is given up: many long shared stretches are the
// suffix order's case.
#include "engine/direct_order.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/split_work.h"
#include "engine/window_bits.h"

namespace zentor {

namespace {

static_assert(std::endian::native == std::endian::little, "the leading bytes are read as words");

// Bytes compared beyond the first four, per window, before the work is
// given up; and a floor for small files.
constexpr std::uint64_t kBudgetPerWindow = 64;
constexpr std::uint64_t kBudgetFloor = std::uint64_t{1} << 22;
// No sum may hold more windows than this share of them (and 2^16): one sum's
// windows are sorted in working memory of 16 bytes each.
constexpr std::uint32_t kLargestSumShare = 16;
// Two threads count and place the windows from this many on, when the sums
// take fewer counters than this.
constexpr std::uint32_t kSplitFrom = std::uint32_t{1} << 16;
constexpr std::uint32_t kSplitSums = std::uint32_t{1} << 22;
// A stop request is polled once per this many windows ordered.
constexpr std::uint32_t kStopBlock = std::uint32_t{1} << 16;

// The preparation's progress in thousandths: placing, then ordering.
constexpr std::uint64_t kSteps = 1000;
constexpr std::uint64_t kPlaced = 150;
constexpr std::uint64_t kOrdered = 750;
// The sample of sums ordered first: every this many-th.
constexpr std::size_t kSampleStep = 16;

// The first four bytes of a window (its n bytes followed by zeros when it is
// shorter) as a number that compares as memcmp compares the bytes.
constexpr std::uint32_t kKeyBytes = 4;
std::uint32_t LeadingBytes(const std::uint8_t* p, std::uint32_t nWindow) {
  if (nWindow >= kKeyBytes) {
    std::uint32_t x = 0;
    std::memcpy(&x, p, kKeyBytes);
    return __builtin_bswap32(x);
  }
  std::uint32_t x = 0;
  for (std::uint32_t k = 0; k < nWindow; ++k) x = x << 8 | p[k];
  return x << (8 * (kKeyBytes - nWindow));
}

void SetShared(std::uint64_t* pBits, std::uint32_t k) {
  std::atomic_ref<std::uint64_t>(pBits[k >> 6])
      .fetch_or(std::uint64_t{1} << (k & 63), std::memory_order_relaxed);
}

// Orders the windows of one sum, which come in offset order, and marks which
// neighbours are identical (by visit rank) and which windows repeat a
// content met at a lower offset (by offset).
class CSumOrderer {
 public:
  CSumOrderer(const std::uint8_t* pBytes, std::uint32_t nWindow, std::uint64_t nBudget,
              std::uint64_t* pSame, std::uint64_t* pRepeat)
      : m_pBytes(pBytes),
        m_nWindow(nWindow),
        m_nBudget(nBudget),
        m_pSame(pSame),
        m_pRepeat(pRepeat) {}

  // Orders pVisit[nFirst, nEnd), whose leading bytes are pKeys[nFirst,
  // nEnd); false when the budget ran out.
  bool Order(std::uint32_t* pVisit, const std::uint32_t* pKeys, std::uint32_t nFirst,
             std::uint32_t nEnd) {
    const std::uint32_t m = nEnd - nFirst;
    if (m < 2) return true;
    m_keyed.resize(m);
    for (std::uint32_t i = 0; i < m; ++i) m_keyed[i] = {pKeys[nFirst + i], pVisit[nFirst + i]};
    SortByKey();
    for (std::uint32_t i = 0; i < m;) {
      std::uint32_t j = i + 1;
      while (j < m && m_keyed[j].nKey == m_keyed[i].nKey) ++j;
      if (j - i > 1 && !SettleTies(nFirst, i, j)) return false;
      i = j;
    }
    for (std::uint32_t i = 0; i < m; ++i) pVisit[nFirst + i] = m_keyed[i].nOffset;
    return true;
  }

 private:
  struct Keyed {
    std::uint32_t nKey;
    std::uint32_t nOffset;
  };

  // Sorts m_keyed by (key, offset): a counting sort by the keys' top bits,
  // about two bins per window, then each bin of several windows on its own.
  // The windows come in offset order and the counting sort keeps it.
  void SortByKey() {
    const auto m = static_cast<std::uint32_t>(m_keyed.size());
    const unsigned nBits = std::min(16u, static_cast<unsigned>(std::bit_width(m)) + 1u);
    const unsigned nShift = 32 - nBits;
    m_bins.assign((std::size_t{1} << nBits) + 1, 0);
    for (const Keyed& e : m_keyed) ++m_bins[(e.nKey >> nShift) + 1];
    for (std::size_t b = 1; b < m_bins.size(); ++b) m_bins[b] += m_bins[b - 1];
    m_sorted.resize(m);
    for (const Keyed& e : m_keyed) m_sorted[m_bins[e.nKey >> nShift]++] = e;
    m_keyed.swap(m_sorted);
    // m_bins[b] is now the end of bin b.
    const auto less = [](const Keyed& a, const Keyed& b) {
      return a.nKey != b.nKey ? a.nKey < b.nKey : a.nOffset < b.nOffset;
    };
    std::uint32_t nBegin = 0;
    for (std::size_t b = 0; b + 1 < m_bins.size() && nBegin < m; ++b) {
      const std::uint32_t nEnd = m_bins[b];
      if (nEnd - nBegin > 16) {
        std::sort(m_keyed.begin() + nBegin, m_keyed.begin() + nEnd, less);
      } else {
        for (std::uint32_t i = nBegin + 1; i < nEnd; ++i) {
          const Keyed e = m_keyed[i];
          std::uint32_t k = i;
          for (; k > nBegin && less(e, m_keyed[k - 1]); --k) m_keyed[k] = m_keyed[k - 1];
          m_keyed[k] = e;
        }
      }
      nBegin = nEnd;
    }
  }

  // memcmp of two windows from byte 4 on, counting the bytes read.
  int CompareRest(std::uint32_t p, std::uint32_t q) {
    const std::uint8_t* a = m_pBytes + p;
    const std::uint8_t* b = m_pBytes + q;
    std::uint32_t k = kKeyBytes;
    for (; k + 8 <= m_nWindow; k += 8) {
      std::uint64_t x = 0, y = 0;
      std::memcpy(&x, a + k, 8);
      std::memcpy(&y, b + k, 8);
      if (x != y) {
        m_nScanned += k + 8 - kKeyBytes;
        return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
      }
    }
    m_nScanned += k - kKeyBytes;
    for (; k < m_nWindow; ++k) {
      if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
    }
    return 0;
  }

  void MarkSame(std::uint32_t nFirst, std::uint32_t i) {
    if (m_pSame == nullptr) return;  // a trial: the cost alone counts
    SetShared(m_pSame, nFirst + i);
    SetShared(m_pRepeat, m_keyed[i].nOffset);
  }

  // The windows m_keyed[i, j) share their first four bytes (and are in
  // offset order): orders them by the rest of their bytes, then offset.
  bool SettleTies(std::uint32_t nFirst, std::uint32_t i, std::uint32_t j) {
    if (m_nWindow <= kKeyBytes) {  // the four bytes are the whole window
      for (std::uint32_t k = i + 1; k < j; ++k) MarkSame(nFirst, k);
      return true;
    }
    // Most often all alike or all different from the first on: one pass
    // tells both, and then the offset order stands.
    const std::uint64_t nScannedBefore = m_nScanned;
    std::uint32_t nEqual = 0, nAbove = 0;
    for (std::uint32_t k = i + 1; k < j; ++k) {
      const int c = CompareRest(m_keyed[i].nOffset, m_keyed[k].nOffset);
      nEqual += c == 0 ? 1u : 0u;
      nAbove += c < 0 ? 1u : 0u;
    }
    if (m_nScanned > m_nBudget) return false;
    if (nEqual == j - i - 1) {
      for (std::uint32_t k = i + 1; k < j; ++k) MarkSame(nFirst, k);
      return true;
    }
    if (nAbove != j - i - 1 || j - i > 2) {
      // A sort that would likely read past the budget is not begun: the
      // comparisons so far tell what one costs.
      const std::uint64_t nPerComparison = (m_nScanned - nScannedBefore) / (j - i - 1) + 1;
      const std::uint64_t nComparisons = std::uint64_t{j - i} * std::bit_width(j - i) * 2;
      if (m_nScanned + nPerComparison * nComparisons > m_nBudget) return false;
      std::sort(m_keyed.begin() + i, m_keyed.begin() + j, [this](const Keyed& a, const Keyed& b) {
        const int c = CompareRest(a.nOffset, b.nOffset);
        return c != 0 ? c < 0 : a.nOffset < b.nOffset;
      });
    }
    for (std::uint32_t k = i + 1; k < j; ++k) {
      if (CompareRest(m_keyed[k - 1].nOffset, m_keyed[k].nOffset) == 0) MarkSame(nFirst, k);
    }
    return m_nScanned <= m_nBudget;
  }

  const std::uint8_t* m_pBytes;
  std::uint32_t m_nWindow;
  std::uint64_t m_nBudget;
  std::uint64_t m_nScanned = 0;
  std::uint64_t* m_pSame;
  std::uint64_t* m_pRepeat;
  std::vector<Keyed> m_keyed, m_sorted;
  std::vector<std::uint32_t> m_bins;
};

void Report(CProgressSink* pProgress, std::uint64_t nDone) {
  ReportProgress(pProgress, {WorkStage::kPreparing, nDone, kSteps});
}

// The windows' counters by sum: those of the lower half of the offsets, then
// (when two threads count) those of the upper.
struct SumCounters {
  LargeVector<std::uint32_t> counts;
  std::size_t nSums = 0;
  bool bSplit = false;
  std::uint32_t* Of(std::uint32_t nBegin) { return counts.data() + (nBegin == 0 ? 0 : nSums); }
};

// Counts the windows by sum, lists the sums and turns the counters into
// where each half's windows of a sum go. False when one sum holds too many
// windows.
bool CountBySum(const std::uint8_t* pBytes, std::uint32_t nCount, std::uint32_t nWindow,
                SumRange range, unsigned nThreads, SumCounters& counters,
                std::vector<SumCount>& sums) {
  const std::size_t nSums = std::size_t{range.nMax - range.nMin} + 1;
  const unsigned nParts = nThreads >= 2 && nSums <= kSplitSums ? 2 : 1;
  counters.nSums = nSums;
  counters.counts.assign(nSums * nParts, 0);
  counters.bSplit = nParts == 2 && nCount >= kSplitFrom && nCount >= 128;
  const std::uint32_t nMin = range.nMin;
  SplitWork(nCount, nParts, kSplitFrom, [&](std::uint32_t nBegin, std::uint32_t nEnd) {
    std::uint32_t* pMine = counters.Of(nBegin);
    ForEachWindowSum(pBytes + nBegin, nEnd - nBegin, nWindow,
                     [pMine, nMin](std::uint32_t, std::uint32_t nSum) { ++pMine[nSum - nMin]; });
  });
  std::uint32_t* pLow = counters.counts.data();
  std::uint32_t* pHigh = counters.bSplit ? pLow + nSums : nullptr;
  std::uint32_t nStart = 0, nLargest = 0;
  for (std::size_t v = 0; v < nSums; ++v) {
    const std::uint32_t nLow = pLow[v];
    const std::uint32_t nHere = nLow + (pHigh != nullptr ? pHigh[v] : 0);
    if (nHere == 0) continue;
    sums.push_back({static_cast<std::uint32_t>(v + nMin), nHere});
    nLargest = std::max(nLargest, nHere);
    pLow[v] = nStart;
    if (pHigh != nullptr) pHigh[v] = nStart + nLow;
    nStart += nHere;
  }
  return nLargest <= std::max(nCount / kLargestSumShare, std::uint32_t{1} << 16);
}

// Places the windows' offsets by sum into visit, each sum's windows in
// offset order, and their leading bytes beside them into keys.
void PlaceBySum(const std::uint8_t* pBytes, std::uint32_t nCount, std::uint32_t nWindow,
                SumRange range, SumCounters& counters, VisitingOrder& order,
                LargeVector<std::uint32_t>& keys) {
  order.visit.resize(nCount);
  keys.resize(nCount);
  std::uint32_t* pVisit = order.visit.data();
  std::uint32_t* pKeys = keys.data();
  const std::uint32_t nMin = range.nMin;
  SplitWork(nCount, counters.bSplit ? 2 : 1, kSplitFrom,
            [&](std::uint32_t nBegin, std::uint32_t nEnd) {
              std::uint32_t* pAt = counters.Of(nBegin);
              ForEachWindowSum(pBytes + nBegin, nEnd - nBegin, nWindow,
                               [=](std::uint32_t k, std::uint32_t nSum) {
                                 const std::uint32_t nAt = pAt[nSum - nMin]++;
                                 pVisit[nAt] = nBegin + k;
                                 pKeys[nAt] = LeadingBytes(pBytes + nBegin + k, nWindow);
                               });
            });
}

enum class Trial : std::uint8_t { kCheap, kCostly, kStopped };

// Orders a sample of the sums, every kSampleStep-th, apart and before
// anything else: it tells early and at a small cost when the windows are too
// much alike.
Trial TrySample(const std::uint8_t* pBytes, std::uint32_t nCount, std::uint32_t nWindow,
                SumRange range, const std::vector<SumCount>& sums, const CRequestFlags* pFlags) {
  constexpr std::uint32_t kOut = 0xFFFFFFFFu;
  std::vector<std::uint32_t> at(std::size_t{range.nMax - range.nMin} + 1, kOut);
  std::vector<std::uint32_t> starts;
  std::uint32_t nSampled = 0;
  for (std::size_t i = 0; i < sums.size(); i += kSampleStep) {
    at[sums[i].nSum - range.nMin] = nSampled;
    starts.push_back(nSampled);
    nSampled += sums[i].nCount;
  }
  starts.push_back(nSampled);
  LargeVector<std::uint32_t> visit(nSampled), keys(nSampled);
  ForEachWindowSum(pBytes, nCount, nWindow, [&](std::uint32_t k, std::uint32_t nSum) {
    std::uint32_t& nAt = at[nSum - range.nMin];
    if (nAt == kOut) return;
    visit[nAt] = k;
    keys[nAt++] = LeadingBytes(pBytes + k, nWindow);
  });
  CSumOrderer sampler(pBytes, nWindow,
                      std::uint64_t{nSampled} * kBudgetPerWindow + kBudgetFloor / kSampleStep,
                      nullptr, nullptr);
  std::uint32_t nNextPoll = 0;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    if (starts[i] >= nNextPoll) {
      if (StopRequested(pFlags)) return Trial::kStopped;
      nNextPoll = starts[i] + kStopBlock;
    }
    if (!sampler.Order(visit.data(), keys.data(), starts[i], starts[i + 1])) return Trial::kCostly;
  }
  return Trial::kCheap;
}

DirectOrder Stopped(VisitingOrder& order) {
  order = VisitingOrder();
  return DirectOrder::kStopped;
}

DirectOrder TooCostly(VisitingOrder& order) {
  order = VisitingOrder();
  return DirectOrder::kTooCostly;
}

}  // namespace

DirectOrder OrderDirectly(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                          SumRange range, unsigned nThreads, const CRequestFlags* pFlags,
                          CProgressSink* pProgress, VisitingOrder& order) {
  order = VisitingOrder();
  const std::uint32_t nCount = nLength - nWindow;
  Report(pProgress, 0);
  SumCounters counters;
  if (!CountBySum(pBytes, nCount, nWindow, range, nThreads, counters, order.sums))
    return TooCostly(order);
  switch (TrySample(pBytes, nCount, nWindow, range, order.sums, pFlags)) {
    case Trial::kStopped:
      return Stopped(order);
    case Trial::kCostly:
      return TooCostly(order);
    case Trial::kCheap:
      break;
  }
  LargeVector<std::uint32_t> keys;
  PlaceBySum(pBytes, nCount, nWindow, range, counters, order, keys);
  counters = SumCounters();
  if (StopRequested(pFlags)) return Stopped(order);
  Report(pProgress, kPlaced);
  const std::size_t nWords = (std::size_t{nCount} + 63) / 64;
  order.sameAsPrevious.assign(nWords, 0);
  order.firstOfContent.assign(nWords, 0);  // first the windows that repeat
  std::vector<std::uint32_t> sumStarts;
  sumStarts.reserve(order.sums.size() + 1);
  std::uint32_t nStart = 0;
  for (const SumCount& s : order.sums) {
    sumStarts.push_back(nStart);
    nStart += s.nCount;
  }
  sumStarts.push_back(nCount);
  std::uint32_t* pVisit = order.visit.data();
  std::uint64_t* pSame = order.sameAsPrevious.data();
  std::uint64_t* pRepeat = order.firstOfContent.data();
  // Each sum's windows are ordered by the thread whose half of the visit
  // ranks holds the first of them; the bits are set with atomic writes, as a
  // sum may reach into the other half.
  std::atomic<bool> bGiveUp{false};
  SplitWork(nCount, nThreads, kSplitFrom, [&](std::uint32_t nBegin, std::uint32_t nEnd) {
    const bool bReports = nEnd == nCount;  // the calling thread's part
    CSumOrderer orderer(pBytes, nWindow,
                        std::uint64_t{nEnd - nBegin} * kBudgetPerWindow + kBudgetFloor, pSame,
                        pRepeat);
    auto i = static_cast<std::size_t>(
        std::lower_bound(sumStarts.begin(), sumStarts.end() - 1, nBegin) - sumStarts.begin());
    std::uint32_t nNext = nBegin;
    for (; i + 1 < sumStarts.size() && sumStarts[i] < nEnd; ++i) {
      if (sumStarts[i] >= nNext) {
        if (bGiveUp.load(std::memory_order_relaxed) || StopRequested(pFlags)) return;
        if (bReports)
          Report(pProgress,
                 kPlaced + (kOrdered - kPlaced) * (sumStarts[i] - nBegin) / (nEnd - nBegin));
        nNext = sumStarts[i] + kStopBlock;
      }
      if (!orderer.Order(pVisit, keys.data(), sumStarts[i], sumStarts[i + 1])) {
        bGiveUp.store(true, std::memory_order_relaxed);
        return;
      }
    }
  });
  if (StopRequested(pFlags)) return Stopped(order);
  if (bGiveUp.load()) return TooCostly(order);
  for (std::size_t w = 0; w < nWords; ++w) pRepeat[w] = ~pRepeat[w];
  if (nCount % 64 != 0) pRepeat[nWords - 1] &= (std::uint64_t{1} << (nCount % 64)) - 1;
  return DirectOrder::kDone;
}

}  // namespace zentor
