// Preparing the source: the windows are ordered straight from their sums and
// leading bytes (direct_order.h) where that stays cheap; else the suffix
// order gives the groups of identical windows in content order and a
// counting sort by sum turns that order into the visiting order. One rolling
// pass puts the first window of every content into the table.
#include "engine/prepared_source.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/content_rank.h"
#include "engine/window_bits.h"
#include "engine/window_fingerprint.h"

namespace zentor {

namespace {

// The preparation's progress in thousandths: the ranking takes the first
// 600, the steps after it share the rest.
constexpr std::uint64_t kSteps = 1000;
constexpr std::uint64_t kRanked = 600;

void ReportStep(CProgressSink* pProgress, std::uint64_t nDone) {
  ReportProgress(pProgress, {WorkStage::kPreparing, nDone, kSteps});
}

SumRange SumsOf(const std::uint8_t* pBytes, std::uint32_t nCount, std::uint32_t nWindow) {
  SumRange range{0xFFFFFFFFu, 0};
  ForEachWindowSum(pBytes, nCount, nWindow, [&range](std::uint32_t, std::uint32_t nSum) {
    range.nMin = std::min(range.nMin, nSum);
    range.nMax = std::max(range.nMax, nSum);
  });
  return range;
}

// The ranking's rounds, scaled into the preparation's first part.
class CRankingProgress : public CProgressSink {
 public:
  explicit CRankingProgress(CProgressSink* pOuter) : m_pOuter(pOuter) {}
  void OnProgress(const WorkProgress& progress) override {
    ReportStep(m_pOuter, static_cast<std::uint64_t>(progress.Share() * kRanked));
  }

 private:
  CProgressSink* m_pOuter;
};

}  // namespace

bool CPreparedSource::Prepare(const std::uint8_t* pBytes, std::uint32_t nLength,
                              std::uint32_t nWindow, const CRequestFlags* pFlags, unsigned nThreads,
                              CProgressSink* pProgress) {
  m_pBytes = pBytes;
  m_nLength = nLength;
  m_nWindow = nWindow;
  m_pContentOf.store(nullptr);
  m_bContentTried = false;
  m_contentOf = LargeVector<std::uint32_t>();
  try {
    ReportStep(pProgress, 0);
    if (!OrderAndGroup(pFlags, nThreads, pProgress)) return false;
    ReportStep(pProgress, kSteps);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Groups the windows by content, orders them by (sum, content, offset), notes
// which neighbours are identical and puts each content into the table.
bool CPreparedSource::OrderAndGroup(const CRequestFlags* pFlags, unsigned nThreads,
                                    CProgressSink* pProgress) {
  const SumRange range = SumsOf(m_pBytes, Count(), m_nWindow);
  m_bBySuffixes = false;
  if (Count() > 0) {
    VisitingOrder order;
    switch (
        OrderDirectly(m_pBytes, m_nLength, m_nWindow, range, nThreads, pFlags, pProgress, order)) {
      case DirectOrder::kStopped:
        return false;
      case DirectOrder::kDone:
        m_visit = std::move(order.visit);
        m_sameAsPrevious = std::move(order.sameAsPrevious);
        m_sums = std::move(order.sums);
        ReportStep(pProgress, 800);
        return FillTable(order.firstOfContent, nThreads, pFlags, pProgress);
      case DirectOrder::kTooCostly:
        break;
    }
  }
  m_bBySuffixes = true;
  WindowGroups groups;
  CRankingProgress ranking(pProgress);
  if (Count() > 0 && !GroupWindows(m_pBytes, m_nLength, m_nWindow, groups, nThreads, pFlags,
                                   pProgress != nullptr ? &ranking : nullptr)) {
    return false;
  }
  ReportStep(pProgress, kRanked);
  if (StopRequested(pFlags)) return false;
  const LargeVector<std::uint64_t> firstOfContent = std::move(groups.firstOfContent);
  return OrderAndFill(groups, firstOfContent, range, nThreads, pFlags, pProgress);
}

namespace {

// Window sums less the least of them fit in 16 bits for most files (random
// bytes and text at the usual windows); they then take half the memory.
constexpr std::uint32_t kSmallSums = 1u << 16;

// The table is filled beside the ordering from this many windows on, when
// two threads may work and the sums are small (so that the sums, the order
// and the table together stay below what a comparison holds later).
constexpr std::uint32_t kFillBesideFrom = 1u << 16;

// A stable counting sort of the content order by window sum, which keeps the
// windows of one content together: the visiting order, with the identical
// neighbours carried over. pSums receives the window sums less the least, by
// offset. Also lists the distinct sums with their counts.
template <class Sum>
void SortBySum(const std::uint8_t* pBytes, std::uint32_t nWindow, SumRange range,
               const WindowGroups& groups, Sum* pSums, LargeVector<std::uint32_t>& visit,
               std::uint64_t* pSame, std::vector<SumCount>& sums) {
  const auto nCount = static_cast<std::uint32_t>(visit.size());
  ForEachWindowSum(pBytes, nCount, nWindow, [pSums, range](std::uint32_t k, std::uint32_t nSum) {
    pSums[k] = static_cast<Sum>(nSum - range.nMin);
  });
  LargeVector<std::uint32_t> starts(std::size_t{range.nMax - range.nMin} + 1, 0);
  for (std::uint32_t k = 0; k < nCount; ++k) ++starts[pSums[k]];
  std::uint32_t nStart = 0;
  for (std::size_t v = 0; v < starts.size(); ++v) {
    if (starts[v] != 0) sums.push_back({static_cast<std::uint32_t>(v + range.nMin), starts[v]});
    nStart += std::exchange(starts[v], nStart);
  }
  const std::uint32_t* pOrder = groups.order.data();
  const std::uint64_t* pSameInOrder = groups.sameAsPrevious.data();
  std::uint32_t* pVisit = visit.data();
  constexpr std::uint32_t kAhead = 64;  // sums are read all over: fetch them ahead
  for (std::uint32_t k = 0; k < nCount; ++k) {
    if (k + kAhead < nCount) __builtin_prefetch(&pSums[pOrder[k + kAhead]]);
    const std::uint32_t nOffset = pOrder[k];
    const std::uint32_t nAt = starts[pSums[nOffset]]++;
    pVisit[nAt] = nOffset;
    if (TestBit(pSameInOrder, k)) SetBit(pSame, nAt);
  }
}

}  // namespace

// The visiting order from the content order (see SortBySum); the sums take
// 16 bits each when bSmall, else the groups' spare words.
bool CPreparedSource::OrderBySum(WindowGroups& groups, SumRange range, bool bSmall) {
  const std::uint32_t nCount = Count();
  m_sums.clear();
  m_sameAsPrevious.assign((std::size_t{nCount} + 63) / 64, 0);
  m_visit.clear();
  if (nCount == 0) return true;
  m_visit.resize(nCount);
  if (bSmall) {
    groups.spare = LargeVector<std::uint32_t>();
    LargeVector<std::uint16_t> sums(nCount);
    SortBySum(m_pBytes, m_nWindow, range, groups, sums.data(), m_visit, m_sameAsPrevious.data(),
              m_sums);
  } else {
    LargeVector<std::uint32_t> sums = std::move(groups.spare);
    sums.resize(nCount);
    SortBySum(m_pBytes, m_nWindow, range, groups, sums.data(), m_visit, m_sameAsPrevious.data(),
              m_sums);
  }
  groups.order = LargeVector<std::uint32_t>();
  groups.sameAsPrevious = LargeVector<std::uint64_t>();
  return true;
}

std::uint32_t CPreparedSource::ContentAt(std::uint32_t nOffset) const {
  if (const std::uint32_t* p = m_pContentOf.load(std::memory_order_acquire)) return p[nOffset];
  std::uint32_t nSum = 0;
  for (std::uint32_t k = 0; k < m_nWindow; ++k) nSum += m_pBytes[nOffset + k];
  std::uint32_t i = 0;
  for (std::size_t s = 0; s < m_sums.size() && m_sums[s].nSum < nSum; ++s) i += m_sums[s].nCount;
  while (m_visit[i] != nOffset) ++i;
  while (i > 0 && TestBit(m_sameAsPrevious.data(), i)) --i;
  return i;
}

const std::uint32_t* CPreparedSource::ContentOf() const {
  if (const std::uint32_t* p = m_pContentOf.load(std::memory_order_acquire)) return p;
  const std::lock_guard<std::mutex> lock(m_contentMutex);
  if (m_bContentTried) return m_pContentOf.load(std::memory_order_relaxed);
  m_bContentTried = true;
  const std::uint32_t nCount = Count();
  try {
    m_contentOf.resize(std::max<std::uint32_t>(nCount, 1));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::uint32_t nContent = 0;
  for (std::uint32_t i = 0; i < nCount; ++i) {
    if (!TestBit(m_sameAsPrevious.data(), i)) nContent = i;
    m_contentOf[m_visit[i]] = nContent;
  }
  m_pContentOf.store(m_contentOf.data(), std::memory_order_release);
  return m_contentOf.data();
}

namespace {

// How a thread filling the whole table and a thread that comes to help once
// its own work is done split what is left: the helper asks, the filler
// answers at its next step with the window offset from which it keeps to the
// table's lower half, leaving the upper half to the helper (or with the end
// when it is done).
class CFillHandOver {
 public:
  static constexpr std::uint32_t kNotYet = 0xFFFFFFFFu;

  void Ask() { m_bAsked.store(true, std::memory_order_release); }
  bool Asked() const { return m_bAsked.load(std::memory_order_acquire); }
  void Answer(std::uint32_t nFrom) {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      if (m_nFrom != kNotYet) return;  // answered before
      m_nFrom = nFrom;
    }
    m_answered.notify_one();
  }
  std::uint32_t WaitForAnswer() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_answered.wait(lock, [this] { return m_nFrom != kNotYet; });
    return m_nFrom;
  }

 private:
  std::atomic<bool> m_bAsked{false};
  std::mutex m_mutex;
  std::condition_variable m_answered;
  std::uint32_t m_nFrom = kNotYet;
};

// The filler looks for a helper's question every this many windows.
constexpr std::uint32_t kHandOverStep = std::uint32_t{1} << 12;

// Puts the contents whose first window lies in the table's half nHalf (both
// halves when nHalf is 2) into the table, the windows at the offsets marked
// in isFirst. The windows come in chunks; each chunk is sorted by the region
// of the table its windows go to, so that the inserts of one region follow
// one another and the table is written region by region instead of all over
// at once. Entries whose place lies in the other half are left in deferred.
// A stop request is polled after each chunk; false when one came.
struct FillPart {
  const std::uint8_t* pBytes;
  std::uint32_t nCount, nWindow;
  const std::uint64_t* pIsFirst;
  unsigned nHalf;
  std::uint32_t nBegin = 0;  // the first window offset to look at
  CFillHandOver* pHandOver = nullptr;
  // Chunks of 2^nChunkBits windows: large ones (16 MiB of entries and as
  // much to sort them) fill faster, small ones keep the memory down where
  // the fill runs beside the ordering.
  unsigned nChunkBits = 16;
};

constexpr unsigned kLargeChunkBits = 20;

bool FillFromOffsets(const FillPart& part, CContentTable& table, std::vector<TableEntry>& deferred,
                     const CRequestFlags* pFlags, CProgressSink* pProgress) {
  // A region's inserts fall closer together in the table the larger the
  // chunk; about 64 windows per region and chunk.
  const std::size_t nChunk = std::size_t{1} << part.nChunkBits;
  const unsigned nRegionBits = part.nChunkBits - 6;
  std::vector<TableEntry> chunk, sorted;
  chunk.reserve(std::min<std::size_t>(nChunk, part.nCount));
  std::vector<std::uint32_t> starts((1u << nRegionBits) + 1);
  unsigned nHalf = part.nHalf;
  const auto flush = [&] {
    std::fill(starts.begin(), starts.end(), 0u);
    for (const TableEntry& e : chunk) ++starts[CContentTable::Region(e.nMixed, nRegionBits) + 1];
    for (std::size_t r = 1; r < starts.size(); ++r) starts[r] += starts[r - 1];
    sorted.resize(chunk.size());
    for (const TableEntry& e : chunk)
      sorted[starts[CContentTable::Region(e.nMixed, nRegionBits)]++] = e;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      if (i + 32 < sorted.size()) table.PrefetchInsert(sorted[i + 32].nMixed);
      if (nHalf == 2) {
        table.Insert(sorted[i].nMixed, sorted[i].nOffset);
      } else {
        table.InsertInHalf(sorted[i], deferred);
      }
    }
    chunk.clear();
  };
  const CWindowFingerprint fingerprint(part.nWindow);
  std::uint64_t h = fingerprint.Of(part.pBytes + part.nBegin, part.nWindow);
  for (std::uint32_t k = part.nBegin; k < part.nCount; ++k) {
    if (part.pHandOver != nullptr && nHalf == 2 && k % kHandOverStep == 0 &&
        part.pHandOver->Asked()) {
      // From here on this thread keeps to the lower half, the helper takes
      // the upper half.
      flush();
      nHalf = 0;
      part.pHandOver->Answer(k);
    }
    if (TestBit(part.pIsFirst, k)) {
      const std::uint64_t nMixed = MixFingerprint(h);
      if (nHalf == 2 || CContentTable::Half(nMixed) == nHalf) chunk.push_back({nMixed, k});
      if (chunk.size() == nChunk) {
        flush();
        if (StopRequested(pFlags)) return false;
        ReportStep(pProgress, 800 + std::uint64_t{k} * (kSteps - 800) / part.nCount);
      }
    }
    h = fingerprint.Roll(h, part.pBytes[k], part.pBytes[k + part.nWindow]);
  }
  flush();
  return true;
}

}  // namespace

bool CPreparedSource::AllocateTable(const LargeVector<std::uint64_t>& isFirst) {
  std::uint32_t nDistinct = 0;
  for (std::uint64_t nWord : isFirst)
    nDistinct += static_cast<std::uint32_t>(__builtin_popcountll(nWord));
  m_nDistinct = nDistinct;
  return m_table.Allocate(nDistinct);
}

bool CPreparedSource::FillsInHalves() const {
  return m_table.Halves() && m_nDistinct >= (1u << 16);
}

// Puts the first window of every content into the table. With a second
// thread each fills one half of the table; the few entries that overflow a
// half go in after both.
bool CPreparedSource::FillTable(const LargeVector<std::uint64_t>& isFirst, unsigned nThreads,
                                const CRequestFlags* pFlags, CProgressSink* pProgress) {
  const std::uint32_t nCount = Count();
  if (!AllocateTable(isFirst)) return false;
  if (nCount == 0) return true;
  FillPart part{m_pBytes, nCount, m_nWindow, isFirst.data(), 2};
  part.nChunkBits = kLargeChunkBits;
  std::vector<TableEntry> deferred;
  if (nThreads < 2 || !FillsInHalves())
    return FillFromOffsets(part, m_table, deferred, pFlags, pProgress);
  // Each thread has its own part, list and flags: nothing is shared but the
  // table, whose halves they keep apart.
  FillPart lower = part, upper = part;
  lower.nHalf = 0;
  upper.nHalf = 1;
  std::vector<TableEntry> deferredHigh;
  bool bHighDone = false;
  bool bHighNoMemory = false;
  std::thread high;
  try {
    high = std::thread([this, upper, &deferredHigh, &bHighDone, &bHighNoMemory, pFlags] {
      try {
        bHighDone = FillFromOffsets(upper, m_table, deferredHigh, pFlags, nullptr);
      } catch (const std::bad_alloc&) {
        bHighNoMemory = true;
      }
    });
  } catch (const std::system_error&) {
    return FillFromOffsets(part, m_table, deferred, pFlags, pProgress);
  }
  bool bLowDone = false;
  bool bLowNoMemory = false;
  try {
    bLowDone = FillFromOffsets(lower, m_table, deferred, pFlags, pProgress);
  } catch (const std::bad_alloc&) {
    bLowNoMemory = true;
  }
  high.join();
  if (bLowNoMemory || bHighNoMemory) throw std::bad_alloc();
  if (!bLowDone || !bHighDone) return false;
  for (const TableEntry& e : deferred) m_table.Insert(e.nMixed, e.nOffset);
  for (const TableEntry& e : deferredHigh) m_table.Insert(e.nMixed, e.nOffset);
  return true;
}

}  // namespace zentor

namespace zentor {

// Orders the windows by sum and fills the table. With two threads and small
// sums, one thread fills the table while the other orders; the one that is
// done first (the ordering, as a rule) then takes the table's upper half for
// the windows left.
bool CPreparedSource::OrderAndFill(WindowGroups& groups, const LargeVector<std::uint64_t>& isFirst,
                                   SumRange range, unsigned nThreads, const CRequestFlags* pFlags,
                                   CProgressSink* pProgress) {
  const std::uint32_t nCount = Count();
  const bool bSmall = nCount > 0 && range.nMax - range.nMin < kSmallSums;
  const auto inTurn = [&] {
    if (!OrderBySum(groups, range, bSmall) || StopRequested(pFlags)) return false;
    ReportStep(pProgress, 800);
    return FillTable(isFirst, nThreads, pFlags, pProgress);
  };
  if (!bSmall || nThreads < 2 || nCount < kFillBesideFrom) return inTurn();
  groups.spare = LargeVector<std::uint32_t>();
  CFillHandOver handOver;
  std::vector<TableEntry> deferredLow, deferredHigh;
  bool bFilled = false;
  std::exception_ptr pFillFailure;
  std::thread fill;
  try {
    fill = std::thread([&] {
      try {
        if (AllocateTable(isFirst)) {
          FillPart part{m_pBytes, nCount, m_nWindow, isFirst.data(), 2};
          part.pHandOver = FillsInHalves() ? &handOver : nullptr;
          bFilled = FillFromOffsets(part, m_table, deferredLow, pFlags, nullptr);
        }
      } catch (...) {
        pFillFailure = std::current_exception();
      }
      handOver.Answer(nCount);
    });
  } catch (const std::system_error&) {
    return inTurn();
  }
  std::exception_ptr pOrderFailure;
  bool bOrdered = false, bHelped = true;
  try {
    bOrdered = OrderBySum(groups, range, bSmall);
    ReportStep(pProgress, 800);
    handOver.Ask();
    const std::uint32_t nFrom = handOver.WaitForAnswer();
    if (bOrdered && nFrom < nCount) {
      FillPart upper{m_pBytes, nCount, m_nWindow, isFirst.data(), 1};
      upper.nBegin = nFrom;
      bHelped = FillFromOffsets(upper, m_table, deferredHigh, pFlags, nullptr);
    }
  } catch (...) {
    pOrderFailure = std::current_exception();
  }
  fill.join();
  if (pOrderFailure) std::rethrow_exception(pOrderFailure);
  if (pFillFailure) std::rethrow_exception(pFillFailure);
  if (!bOrdered || !bFilled || !bHelped) return false;
  for (const TableEntry& e : deferredLow) m_table.Insert(e.nMixed, e.nOffset);
  for (const TableEntry& e : deferredHigh) m_table.Insert(e.nMixed, e.nOffset);
  return true;
}

}  // namespace zentor
