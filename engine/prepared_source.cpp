// Preparing the source: content ranks give the groups of identical windows in
// content order; a counting sort by sum turns that order into the visiting
// order; one rolling pass puts the first window of every content into the
// table.
#include "engine/prepared_source.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/content_rank.h"
#include "engine/window_bits.h"
#include "engine/window_fingerprint.h"

namespace zentor {

namespace {

// Window sums by offset.
LargeVector<std::uint32_t> WindowSums(const std::uint8_t* pBytes, std::uint32_t nCount,
                                      std::uint32_t nWindow) {
  LargeVector<std::uint32_t> sums(nCount);
  ForEachWindowSum(pBytes, nCount, nWindow,
                   [&sums](std::uint32_t k, std::uint32_t nSum) { sums[k] = nSum; });
  return sums;
}

// The preparation's progress in thousandths: the ranking takes the first
// 600, the steps after it share the rest.
constexpr std::uint64_t kSteps = 1000;
constexpr std::uint64_t kRanked = 600;

void ReportStep(CProgressSink* pProgress, std::uint64_t nDone) {
  ReportProgress(pProgress, {WorkStage::kPreparing, nDone, kSteps});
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
  try {
    ReportStep(pProgress, 0);
    if (!OrderAndGroup(pFlags, nThreads, pProgress)) return false;
    ReportStep(pProgress, kSteps);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Ranks the windows by content, orders them by (sum, content, offset), notes
// which neighbours are identical and puts the first window of each content
// into the table.
bool CPreparedSource::OrderAndGroup(const CRequestFlags* pFlags, unsigned nThreads,
                                    CProgressSink* pProgress) {
  const std::uint32_t nCount = Count();
  LargeVector<std::uint32_t> ranks, order;
  CRankingProgress ranking(pProgress);
  if (nCount > 0 && !RankWindows(m_pBytes, m_nLength, m_nWindow, ranks, order, nThreads, pFlags,
                                 pProgress != nullptr ? &ranking : nullptr)) {
    return false;
  }
  ReportStep(pProgress, kRanked);
  if (StopRequested(pFlags)) return false;
  // order holds the offsets by (rank, offset): the first of each rank is the
  // lowest offset of that content.
  LargeVector<std::uint64_t> isFirst((std::size_t{nCount} + 63) / 64, 0);
  std::uint32_t nPreviousRank = 0;
  for (std::uint32_t k = 0; k < nCount; ++k) {
    if (k + 64 < nCount) __builtin_prefetch(&ranks[order[k + 64]]);
    const std::uint32_t nRank = ranks[order[k]];
    if (k == 0 || nRank != nPreviousRank) SetBit(isFirst.data(), order[k]);
    nPreviousRank = nRank;
  }
  ReportStep(pProgress, 650);
  if (!OrderBySum(order) || StopRequested(pFlags)) return false;
  ReportStep(pProgress, 720);
  NoteIdenticalNeighbours(ranks);
  if (StopRequested(pFlags)) return false;
  ReportStep(pProgress, 760);
  NumberContents(ranks);
  if (StopRequested(pFlags)) return false;
  ReportStep(pProgress, 800);
  return FillTable(isFirst, pFlags, pProgress);
}

void CPreparedSource::NoteIdenticalNeighbours(const LargeVector<std::uint32_t>& ranks) {
  const std::uint32_t nCount = Count();
  m_sameAsPrevious.assign((std::size_t{nCount} + 63) / 64, 0);
  constexpr std::uint32_t kAhead = 64;  // ranks are read all over: fetch them ahead
  for (std::uint32_t i = 1; i < nCount; ++i) {
    if (i + kAhead < nCount) __builtin_prefetch(&ranks[m_visit[i + kAhead]]);
    if (ranks[m_visit[i]] == ranks[m_visit[i - 1]]) SetBit(m_sameAsPrevious.data(), i);
  }
}

// Turns the content ranks, which are no longer needed, into the visit rank of
// each window's content in place.
void CPreparedSource::NumberContents(LargeVector<std::uint32_t>& ranks) {
  const std::uint32_t nCount = Count();
  constexpr std::uint32_t kAhead = 64;  // written all over: fetch ahead
  std::uint32_t nContent = 0;
  for (std::uint32_t i = 0; i < nCount; ++i) {
    if (i + kAhead < nCount) __builtin_prefetch(&ranks[m_visit[i + kAhead]], 1);
    if (!TestBit(m_sameAsPrevious.data(), i)) nContent = i;
    ranks[m_visit[i]] = nContent;
  }
  ranks.resize(nCount);
  m_contentOf = std::move(ranks);
}

// A stable counting sort of the content order by window sum; also lists the
// distinct sums with their counts.
bool CPreparedSource::OrderBySum(LargeVector<std::uint32_t>& order) {
  const std::uint32_t nCount = Count();
  m_sums.clear();
  if (nCount == 0) {
    m_visit.clear();
    return true;
  }
  const LargeVector<std::uint32_t> sums = WindowSums(m_pBytes, nCount, m_nWindow);
  const auto [itMin, itMax] = std::minmax_element(sums.begin(), sums.end());
  const std::uint32_t nMin = *itMin;
  LargeVector<std::uint32_t> starts(std::size_t{*itMax - nMin} + 1, 0);
  for (std::uint32_t s : sums) ++starts[s - nMin];
  std::uint32_t nStart = 0;
  for (std::size_t v = 0; v < starts.size(); ++v) {
    if (starts[v] != 0) m_sums.push_back({static_cast<std::uint32_t>(v + nMin), starts[v]});
    nStart += std::exchange(starts[v], nStart);
  }
  m_visit.assign(nCount, 0);
  constexpr std::uint32_t kAhead = 64;  // sums are read all over: fetch them ahead
  for (std::uint32_t k = 0; k < nCount; ++k) {
    if (k + kAhead < nCount) __builtin_prefetch(&sums[order[k + kAhead]]);
    const std::uint32_t nOffset = order[k];
    m_visit[starts[sums[nOffset] - nMin]++] = nOffset;
  }
  order = LargeVector<std::uint32_t>();
  return true;
}

// Puts every distinct window, at its lowest offset, into the table. The
// windows come in chunks; each chunk is sorted by the region of the table its
// windows go to, so that the inserts of one region follow one another and the
// table is written region by region instead of all over at once. A stop
// request is polled after each chunk.
bool CPreparedSource::FillTable(const LargeVector<std::uint64_t>& isFirst,
                                const CRequestFlags* pFlags, CProgressSink* pProgress) {
  const std::uint32_t nCount = Count();
  std::uint32_t nDistinct = 0;
  for (std::uint64_t nWord : isFirst)
    nDistinct += static_cast<std::uint32_t>(__builtin_popcountll(nWord));
  if (!m_table.Allocate(nDistinct)) return false;
  if (nCount == 0) return true;
  constexpr std::uint32_t kChunk = 1u << 20;
  constexpr unsigned kRegionBits = 10;
  std::vector<std::uint64_t> chunk, sorted;
  const std::uint32_t nChunk = std::min(kChunk, nDistinct);
  chunk.reserve(nChunk);
  sorted.resize(nChunk);
  std::vector<std::uint32_t> starts((1u << kRegionBits) + 1);
  std::vector<std::uint32_t> offsets, sortedOffsets(nChunk);
  offsets.reserve(nChunk);
  const auto flush = [&] {
    std::fill(starts.begin(), starts.end(), 0u);
    for (std::uint64_t m : chunk) ++starts[CContentTable::Region(m, kRegionBits) + 1];
    for (std::size_t r = 1; r < starts.size(); ++r) starts[r] += starts[r - 1];
    for (std::size_t i = 0; i < chunk.size(); ++i) {
      const std::uint32_t nAt = starts[CContentTable::Region(chunk[i], kRegionBits)]++;
      sorted[nAt] = chunk[i];
      sortedOffsets[nAt] = offsets[i];
    }
    for (std::size_t i = 0; i < chunk.size(); ++i) {
      if (i + 32 < chunk.size()) m_table.Prefetch(sorted[i + 32]);
      m_table.Insert(sorted[i], sortedOffsets[i]);
    }
    chunk.clear();
    offsets.clear();
  };
  const CWindowFingerprint fingerprint(m_nWindow);
  std::uint64_t h = fingerprint.Of(m_pBytes, m_nWindow);
  for (std::uint32_t k = 0; k < nCount; ++k) {
    if (TestBit(isFirst.data(), k)) {
      chunk.push_back(MixFingerprint(h));
      offsets.push_back(k);
      if (chunk.size() == kChunk) {
        flush();
        if (StopRequested(pFlags)) return false;
        ReportStep(pProgress, 800 + std::uint64_t{k} * (kSteps - 800) / nCount);
      }
    }
    h = fingerprint.Roll(h, m_pBytes[k], m_pBytes[k + m_nWindow]);
  }
  flush();
  return true;
}

}  // namespace zentor
