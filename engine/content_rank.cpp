// Prefix doubling over windows, refining only what is still unresolved: the
// windows are first sorted by their first bytes into groups of equal prefix;
// each round sorts every group of two or more windows by the rank of the
// window h bytes further on, which orders them by their first 2h bytes, and
// a last round pairs two overlapping windows to reach exactly n bytes. A
// window's rank is the position of its group's first member in the order.
// Random content resolves after one or two rounds; long runs of one byte and
// short patterns keep large groups, but those arrive already in offset order
// and cost one pass per round.
#include "engine/content_rank.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace zentor {

namespace {

// A stop request ends the ranking; it is polled once per block of this many
// windows, which costs nothing measurable and answers within milliseconds.
constexpr std::size_t kStopBlock = std::size_t{1} << 16;

// Thrown inside the ranker when a stop is requested, caught by RankWindows.
struct StopRanking {};

// Calls body(k) for k from nBegin to nEnd - 1, polling the stop request at the
// start of every block.
template <class Body>
void ForEachInBlocks(std::size_t nBegin, std::size_t nEnd, const CRequestFlags* pFlags,
                     const Body& body) {
  for (std::size_t nBlock = nBegin; nBlock < nEnd; nBlock += kStopBlock) {
    if (StopRequested(pFlags)) throw StopRanking{};
    const std::size_t nBlockEnd = std::min(nEnd, nBlock + kStopBlock);
    for (std::size_t k = nBlock; k < nBlockEnd; ++k) body(k);
  }
}

// Gives v nCount zeroed elements a block at a time. Touching fresh memory is
// slow (about a second a gigabyte on some machines), so a stop request is
// polled between blocks here as in the sorting passes.
void ZeroInBlocks(LargeVector<std::uint32_t>& v, std::size_t nCount, const CRequestFlags* pFlags) {
  v.clear();
  v.reserve(nCount);
  for (std::size_t nBlock = 0; nBlock < nCount; nBlock += kStopBlock) {
    if (StopRequested(pFlags)) throw StopRanking{};
    v.resize(std::min(nCount, nBlock + kStopBlock));
  }
}

// Gives v the positions 0 to nCount - 1 in order, polling as above.
void PositionsInBlocks(LargeVector<std::uint32_t>& v, std::size_t nCount,
                       const CRequestFlags* pFlags) {
  v.clear();
  v.reserve(nCount);
  ForEachInBlocks(0, nCount, pFlags,
                  [&](std::size_t k) { v.push_back(static_cast<std::uint32_t>(k)); });
}

// Runs job(0) to job(n - 1), each on its own thread but the first, which runs
// here; without threads, one after the other here. A job that runs out of
// memory makes the whole step run out of memory, and a job that sees a stop
// request stops the whole step, once every job has ended.
template <class Job>
void RunSideBySide(std::size_t n, const Job& job) {
  std::atomic<bool> bNoMemory{false};
  std::atomic<bool> bStopped{false};
  const auto guarded = [&](std::size_t k) {
    try {
      job(k);
    } catch (const std::bad_alloc&) {
      bNoMemory.store(true);
    } catch (const StopRanking&) {
      bStopped.store(true);
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t k = 1; k < n; ++k) {
    try {
      threads.emplace_back(guarded, k);
    } catch (const std::system_error&) {
      guarded(k);
    }
  }
  guarded(0);
  for (std::thread& t : threads) t.join();
  if (bNoMemory.load()) throw std::bad_alloc();
  if (bStopped.load()) throw StopRanking{};
}

constexpr std::uint32_t kBeyond = 0xFFFFFFFFu;  // key of a window past the round's end

class CWindowRanker {
 public:
  CWindowRanker(const std::uint8_t* pBytes, std::uint32_t nLength, unsigned nThreads,
                const CRequestFlags* pFlags)
      : m_pBytes(pBytes),
        m_nLength(nLength),
        m_pFlags(pFlags),
        m_slices(nThreads > 0 ? nThreads : 1) {}

  // Sorts the windows of h0 bytes (4, or 1 for windows shorter than that).
  std::uint32_t Start(std::uint32_t nWindow);

  // Refines every unresolved group by the rank of the window nShift further
  // on; windows at nCount or later have no window of the new length.
  void Refine(std::uint32_t nShift, std::uint32_t nCount);

  bool Resolved() const { return m_groups.empty(); }
  void TakeResult(std::uint32_t nCount, LargeVector<std::uint32_t>& ranks,
                  LargeVector<std::uint32_t>& order);

 private:
  std::uint32_t StartKey(std::uint32_t nPosition) const;
  void SortByDigit(const LargeVector<std::uint32_t>& from, LargeVector<std::uint32_t>& to,
                   unsigned nShift) const;
  void GroupByKeys();
  // A share of the groups of one round, refined by one thread.
  struct Slice {
    std::size_t nFirstGroup = 0, nEndGroup = 0;
    LargeVector<std::uint32_t> heads;
    LargeVector<std::pair<std::uint32_t, std::uint32_t>> groups;
    LargeVector<std::uint64_t> keyed;  // one group's (key, position) while it is sorted
  };
  void SortGroup(std::uint32_t nFirst, std::uint32_t nEnd, std::uint32_t nShift,
                 std::uint32_t nCount, Slice& slice);
  void SortSlice(Slice& slice, std::uint32_t nShift, std::uint32_t nCount);
  void RankSlice(Slice& slice, std::uint32_t nCount);
  void CutSlices();
  std::uint32_t Key(std::uint32_t nPosition, std::uint32_t nShift, std::uint32_t nCount) const {
    return nPosition < nCount ? m_rank[nPosition + nShift] : kBeyond;
  }

  const std::uint8_t* m_pBytes;
  std::uint32_t m_nLength;
  const CRequestFlags* m_pFlags;
  std::uint32_t m_nStartBytes = 4;     // length of the windows the first sort orders
  LargeVector<std::uint32_t> m_rank;   // by position
  LargeVector<std::uint32_t> m_order;  // positions by (rank, position)
  LargeVector<std::pair<std::uint32_t, std::uint32_t>> m_groups;  // unresolved [first, end)
  std::vector<Slice> m_slices;
};

// Positions only travel through the radix passes; each pass reads its digit
// from the bytes again (the first in order, the second a little ahead), which
// keeps the working memory at four bytes a window.
std::uint32_t CWindowRanker::Start(std::uint32_t nWindow) {
  m_nStartBytes = nWindow >= 4 ? 4 : 1;
  const std::uint32_t nCount = m_nLength - m_nStartBytes + 1;
  ZeroInBlocks(m_order, nCount, m_pFlags);
  LargeVector<std::uint32_t> positions;
  PositionsInBlocks(positions, nCount, m_pFlags);
  SortByDigit(positions, m_order, 0);  // bytes 2 and 3, or the only byte
  if (m_nStartBytes == 4) {
    ZeroInBlocks(positions, nCount, m_pFlags);
    SortByDigit(m_order, positions, 16);  // bytes 0 and 1, stable
    m_order.swap(positions);
  }
  GroupByKeys();
  return m_nStartBytes;
}

std::uint32_t CWindowRanker::StartKey(std::uint32_t nPosition) const {
  const std::uint8_t* b = m_pBytes + nPosition;
  if (m_nStartBytes == 1) return b[0];
  return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// A stable counting sort of the positions by 16 bits of their start keys.
void CWindowRanker::SortByDigit(const LargeVector<std::uint32_t>& from,
                                LargeVector<std::uint32_t>& to, unsigned nShift) const {
  constexpr std::size_t kAhead = 64;
  std::vector<std::uint32_t> counts(65536 + 1);
  const std::size_t nCount = from.size();
  ForEachInBlocks(0, nCount, m_pFlags, [&](std::size_t k) {
    if (k + kAhead < nCount) __builtin_prefetch(m_pBytes + from[k + kAhead]);
    ++counts[((StartKey(from[k]) >> nShift) & 0xFFFF) + 1];
  });
  for (std::size_t r = 1; r < counts.size(); ++r) counts[r] += counts[r - 1];
  ForEachInBlocks(0, nCount, m_pFlags, [&](std::size_t k) {
    if (k + kAhead < nCount) __builtin_prefetch(m_pBytes + from[k + kAhead]);
    to[counts[(StartKey(from[k]) >> nShift) & 0xFFFF]++] = from[k];
  });
}

void CWindowRanker::GroupByKeys() {
  const auto nCount = static_cast<std::uint32_t>(m_order.size());
  m_rank.resize(nCount);
  std::uint32_t nFirst = 0;
  std::uint32_t nFirstKey = nCount > 0 ? StartKey(m_order[0]) : 0;
  ForEachInBlocks(0, nCount, m_pFlags, [&](std::size_t nAt) {
    const auto k = static_cast<std::uint32_t>(nAt);
    if (k + 64 < nCount) __builtin_prefetch(m_pBytes + m_order[k + 64]);
    const std::uint32_t nKey = StartKey(m_order[k]);
    if (nKey != nFirstKey) {
      if (k - nFirst >= 2) m_groups.emplace_back(nFirst, k);
      nFirst = k;
      nFirstKey = nKey;
    }
    m_rank[m_order[k]] = nFirst;
  });
  if (nCount - nFirst >= 2) m_groups.emplace_back(nFirst, nCount);
}

// Orders one group by the new keys: each key is read once (fetched a few
// positions ahead) into a list of (key, position) numbers, which is sorted in
// the cache unless it is in order already; the heads come from that list.
void CWindowRanker::SortGroup(std::uint32_t nFirst, std::uint32_t nEnd, std::uint32_t nShift,
                              std::uint32_t nCount, Slice& slice) {
  LargeVector<std::uint64_t>& m_keyed = slice.keyed;
  LargeVector<std::uint32_t>& heads = slice.heads;
  constexpr std::uint32_t kAhead = 256;
  m_keyed.resize(nEnd - nFirst);
  bool bOrdered = true;
  ForEachInBlocks(nFirst, nEnd, m_pFlags, [&](std::size_t nAt) {
    const auto k = static_cast<std::uint32_t>(nAt);
    if (k + kAhead < nEnd && m_order[k + kAhead] < nCount)
      __builtin_prefetch(&m_rank[m_order[k + kAhead] + nShift]);
    const std::uint32_t nPosition = m_order[k];
    const std::uint64_t nKeyed = std::uint64_t{Key(nPosition, nShift, nCount)} << 32 | nPosition;
    m_keyed[k - nFirst] = nKeyed;
    if (k > nFirst && nKeyed < m_keyed[k - nFirst - 1]) bOrdered = false;
  });
  if (!bOrdered) std::sort(m_keyed.begin(), m_keyed.end());
  heads.push_back(nFirst);
  for (std::uint32_t k = nFirst; k < nEnd; ++k) {
    const std::uint64_t nKeyed = m_keyed[k - nFirst];
    m_order[k] = static_cast<std::uint32_t>(nKeyed);
    if (k == nFirst) continue;
    const auto nKey = static_cast<std::uint32_t>(nKeyed >> 32);
    if (nKey == kBeyond || nKey != static_cast<std::uint32_t>(m_keyed[k - nFirst - 1] >> 32))
      heads.push_back(k);
  }
}

// Shares the groups out among the slices, about equal in windows.
void CWindowRanker::CutSlices() {
  std::uint64_t nTotal = 0;
  for (const auto& [nFirst, nEnd] : m_groups) nTotal += nEnd - nFirst;
  std::size_t g = 0;
  std::uint64_t nDone = 0;
  for (std::size_t s = 0; s < m_slices.size(); ++s) {
    Slice& slice = m_slices[s];
    slice.nFirstGroup = g;
    const std::uint64_t nUpTo = nTotal * (s + 1) / m_slices.size();
    while (g < m_groups.size() && (nDone < nUpTo || s + 1 == m_slices.size())) {
      nDone += m_groups[g].second - m_groups[g].first;
      ++g;
    }
    slice.nEndGroup = g;
    slice.heads.clear();
    slice.groups.clear();
  }
}

// Small groups are many: the stop request is polled once per block of them.
void CWindowRanker::SortSlice(Slice& slice, std::uint32_t nShift, std::uint32_t nCount) {
  ForEachInBlocks(slice.nFirstGroup, slice.nEndGroup, m_pFlags, [&](std::size_t g) {
    SortGroup(m_groups[g].first, m_groups[g].second, nShift, nCount, slice);
  });
}

// The first new group of each old one keeps its rank; the others take the
// position of their first member.
void CWindowRanker::RankSlice(Slice& slice, std::uint32_t nCount) {
  const LargeVector<std::uint32_t>& heads = slice.heads;
  std::size_t h = 0;
  if (StopRequested(m_pFlags)) throw StopRanking{};
  for (std::size_t g = slice.nFirstGroup; g < slice.nEndGroup; ++g) {
    const auto [nFirst, nEnd] = m_groups[g];
    while (h < heads.size() && heads[h] < nEnd) {
      const std::uint32_t nHead = heads[h++];
      const std::uint32_t nNext = (h < heads.size() && heads[h] < nEnd) ? heads[h] : nEnd;
      if (nHead != nFirst) {
        for (std::uint32_t k = nHead; k < nNext; ++k) m_rank[m_order[k]] = nHead;
      }
      if (nNext - nHead >= 2 && m_order[nHead] < nCount) slice.groups.emplace_back(nHead, nNext);
    }
  }
}

void CWindowRanker::Refine(std::uint32_t nShift, std::uint32_t nCount) {
  // First order every group by the old ranks and note where the new groups
  // begin; only then give out new ranks, so that every key is read at the
  // old length. Slices share neither windows nor ranks, so each step runs
  // them side by side.
  CutSlices();
  RunSideBySide(m_slices.size(), [&](std::size_t s) { SortSlice(m_slices[s], nShift, nCount); });
  RunSideBySide(m_slices.size(), [&](std::size_t s) { RankSlice(m_slices[s], nCount); });
  LargeVector<std::pair<std::uint32_t, std::uint32_t>> groups;
  for (const Slice& slice : m_slices)
    groups.insert(groups.end(), slice.groups.begin(), slice.groups.end());
  m_groups.swap(groups);
}

void CWindowRanker::TakeResult(std::uint32_t nCount, LargeVector<std::uint32_t>& ranks,
                               LargeVector<std::uint32_t>& order) {
  order.clear();
  order.reserve(nCount);
  for (std::uint32_t nPosition : m_order) {
    if (nPosition < nCount) order.push_back(nPosition);
  }
  m_order = LargeVector<std::uint32_t>();
  ranks = std::move(m_rank);
  ranks.resize(nCount);
}

}  // namespace

bool RankWindows(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                 LargeVector<std::uint32_t>& ranks, LargeVector<std::uint32_t>& order,
                 unsigned nThreads, const CRequestFlags* pFlags, CProgressSink* pProgress) {
  try {
    CWindowRanker ranker(pBytes, nLength, nThreads, pFlags);
    std::uint32_t h = ranker.Start(nWindow);
    // The first sort, then one round per doubling and one to reach n.
    std::uint64_t nRounds = 2;
    for (std::uint32_t g = h; 2 * g <= nWindow; g *= 2) ++nRounds;
    std::uint64_t nRound = 1;
    ReportProgress(pProgress, {WorkStage::kPreparing, nRound, nRounds});
    while (2 * h <= nWindow && !ranker.Resolved()) {
      ranker.Refine(h, nLength - 2 * h + 1);
      h *= 2;
      ReportProgress(pProgress, {WorkStage::kPreparing, ++nRound, nRounds});
    }
    if (h < nWindow && !ranker.Resolved()) ranker.Refine(nWindow - h, nLength - nWindow + 1);
    ReportProgress(pProgress, {WorkStage::kPreparing, nRounds, nRounds});
    ranker.TakeResult(nLength - nWindow, ranks, order);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const StopRanking&) {
  }
  ranks.clear();
  order.clear();
  return false;
}

}  // namespace zentor
