// The scans of a target and the walk of the exact pass over a prepared source.
#include "engine/fast_comparison.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "engine/exact_pass.h"
#include "engine/window_bits.h"
#include "engine/window_fingerprint.h"

namespace zentor {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kWalkAhead = 16;

// One match extended both ways over unmarked window starts; counts the steps
// and returns the run's length.
class CExtender {
 public:
  CExtender(const CPreparedSource& source, TargetBytes target, std::uint64_t* pCoverage)
      : m_pSource(source.Bytes()),
        m_nSourceLength(source.Length()),
        m_nWindow(source.Window()),
        m_target(target),
        m_pCoverage(pCoverage) {}

  // Extends the match of source window nPos with target window nTargetOffset
  // both ways; gives the run's length and where it begins.
  std::uint32_t Extend(std::uint32_t nPos, std::uint32_t nTargetOffset, SegmentPlace& place) {
    SetBit(m_pCoverage, nPos);
    std::uint32_t p = nPos, u = nTargetOffset;
    while (p > 0 && u > 0 && !TestBit(m_pCoverage, p - 1) &&
           m_pSource[p - 1] == m_target.pBytes[u - 1]) {
      --p, --u;
      SetBit(m_pCoverage, p);
    }
    m_nCounter += nPos - p;
    const std::uint32_t nStart = p;
    place = SegmentPlace{p, u};
    std::uint32_t b = nPos + m_nWindow, v = nTargetOffset + m_nWindow, m = nPos + 1;
    while (b < m_nSourceLength && v < m_target.nLength && !TestBit(m_pCoverage, m) &&
           m_pSource[b] == m_target.pBytes[v]) {
      SetBit(m_pCoverage, m);
      ++b, ++v, ++m;
    }
    m_nCounter += m - (nPos + 1);
    return b - nStart;
  }

  std::uint32_t Counter() const { return m_nCounter; }

 private:
  const std::uint8_t* m_pSource;
  std::uint32_t m_nSourceLength;
  std::uint32_t m_nWindow;
  TargetBytes m_target;
  std::uint64_t* m_pCoverage;
  std::uint32_t m_nCounter = 0;
};

double Ratio(std::uint32_t nPart, std::uint32_t nWhole) {
  return static_cast<double>(nPart) / static_cast<double>(nWhole);
}

}  // namespace

void MarkTargetSums(const CPreparedSource& source, TargetBytes target, CTargetWork& work) {
  const std::uint32_t n = source.Window();
  std::uint64_t* pBits = work.SumBits().data();
  std::fill(work.SumBits().begin(), work.SumBits().end(), 0);
  if (target.nLength <= n) return;
  ForEachWindowSum(target.pBytes, target.nLength - n, n,
                   [pBits](std::uint32_t, std::uint32_t nSum) { SetBit(pBits, nSum); });
}

double QuickFromSums(const CPreparedSource& source, const CTargetWork& work,
                     const CRequestFlags* pFlags) {
  if (source.Count() == 0) return std::numeric_limits<double>::quiet_NaN();
  if (StopRequested(pFlags)) return -1.0;
  std::uint32_t nHits = 0;
  for (const SumCount& s : source.Sums()) {
    if (TestBit(work.SumBits().data(), s.nSum)) nHits += s.nCount;
  }
  return Ratio(nHits, source.Count());
}

// The matching of a target's windows, chunk by chunk. A target window that
// follows a source window byte for byte is matched by one comparison; the
// others are looked up in the table: the candidates of a streak of windows
// at once, or, where look-ups are the rule, of a whole chunk, region by
// region of the table. Only candidates are then compared byte by byte.
class CWindowMatcher {
 public:
  CWindowMatcher(const CPreparedSource& source, TargetBytes target, CTargetWork& work)
      : m_table(source.Table()),
        m_s(source.Bytes()),
        m_t(target.pBytes),
        m_n(source.Window()),
        m_nSourceCount(source.Count()),
        m_pMatches(work.Matches().data()),
        m_fingerprint(source.Window()),
        m_anMixed(work.ChunkMixed().data()),
        m_anCandidate(work.ChunkCandidates().data()) {}

  void Chunk(std::uint32_t nFirst, std::uint32_t nEnd, std::uint64_t& h) {
    const std::uint32_t nSize = nEnd - nFirst;
    for (std::uint32_t k = nFirst; k < nEnd; ++k) {
      m_anMixed[k - nFirst] = MixFingerprint(h);
      h = m_fingerprint.Roll(h, m_t[k], m_t[k + m_n]);
    }
    const bool bBulk = std::uint64_t{m_nBreaks} * 2 > m_nPreviousSize;
    m_nPreviousSize = nSize;
    if (bBulk) m_table.Candidates(m_anMixed, nSize, m_anCandidate);
    m_nCandidatesEnd = 0;
    m_nBreaks = 0;
    for (std::uint32_t k = nFirst; k < nEnd; ++k) {
      if (m_bChain && m_p + 1 < m_nSourceCount && m_t[k + m_n - 1] == m_s[m_p + m_n]) {
        ++m_p;
      } else {
        ++m_nBreaks;
        if (!bBulk && k - nFirst >= m_nCandidatesEnd) TakeCandidates(k - nFirst, nSize);
        m_p = Resolve(m_anCandidate[k - nFirst], k - nFirst, k);
        m_bChain = m_p != CContentTable::kNone;
      }
      if (m_bChain) {
        std::uint32_t& nMatch = m_pMatches[m_p];
        if (nMatch == kNone) nMatch = k;
      }
    }
  }

  static constexpr std::uint32_t kChunk = 1u << 18;
  static constexpr std::uint32_t kStreak = 64;

 private:
  // Candidates of the next windows of a chunk, taken at once so that their
  // buckets are fetched side by side: look-ups come in streaks.
  void TakeCandidates(std::uint32_t i, std::uint32_t nSize) {
    m_nCandidatesEnd = std::min(nSize, i + kStreak);
    for (std::uint32_t j = i; j < m_nCandidatesEnd; ++j) m_table.Prefetch(m_anMixed[j]);
    for (std::uint32_t j = i; j < m_nCandidatesEnd; ++j)
      m_anCandidate[j] = m_table.Candidate(m_anMixed[j]);
  }

  std::uint32_t Resolve(std::uint32_t nCandidate, std::uint32_t i, std::uint32_t k) const {
    if (nCandidate == CContentTable::kNone) return CContentTable::kNone;
    if (nCandidate == CContentTable::kSeveral) return m_table.Find(m_anMixed[i], m_t + k, m_s, m_n);
    return std::memcmp(m_s + nCandidate, m_t + k, m_n) == 0 ? nCandidate : CContentTable::kNone;
  }

  const CContentTable& m_table;
  const std::uint8_t* m_s;
  const std::uint8_t* m_t;
  std::uint32_t m_n;
  std::uint32_t m_nSourceCount;
  std::uint32_t* m_pMatches;
  CWindowFingerprint m_fingerprint;
  // m_p is a source window with the same bytes as the target window before;
  // the next target window then equals m_p + 1 when one more byte agrees.
  bool m_bChain = false;
  std::uint32_t m_p = 0;
  std::uint32_t m_nBreaks = 0;  // look-ups of the chunk before
  std::uint32_t m_nPreviousSize = 1;
  std::uint32_t m_nCandidatesEnd = 0;  // candidates known up to here
  std::uint64_t* m_anMixed;            // the chunk's mixed fingerprints
  std::uint32_t* m_anCandidate;        // and their candidates
};

bool MatchTargetWindows(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                        const CRequestFlags* pFlags, bool* pbNoMemory) {
  const std::uint32_t nSourceCount = source.Count();
  std::fill(work.Matches().begin(), work.Matches().begin() + nSourceCount, kNone);
  const std::uint32_t n = source.Window();
  if (nSourceCount == 0 || target.nLength <= n) return true;
  const std::uint32_t nCount = target.nLength - n;
  if (!work.FitChunk(std::min(nCount, CWindowMatcher::kChunk))) {
    if (pbNoMemory) *pbNoMemory = true;
    return false;
  }
  CWindowMatcher matcher(source, target, work);
  std::uint64_t h = CWindowFingerprint(n).Of(target.pBytes, n);
  try {
    // A short first chunk tells how often look-ups come.
    for (std::uint32_t k = 0, nEnd = 0; k < nCount; k = nEnd) {
      if (StopRequested(pFlags)) return false;
      nEnd = std::min(nCount, k + (k == 0 ? CWindowMatcher::kChunk / 16 : CWindowMatcher::kChunk));
      matcher.Chunk(k, nEnd, h);
    }
  } catch (const std::bad_alloc&) {  // the chunk-wide look-ups' sorting memory
    if (pbNoMemory) *pbNoMemory = true;
    return false;
  }
  return true;
}

// The walk's memory is read in two steps fetched ahead: the coverage of the
// entry far ahead, then the match of a nearer one that is not covered, so
// that the reads of many entries overlap.
inline void FetchAhead(std::uint32_t i, std::uint32_t nCount, const std::uint32_t* pVisit,
                       const std::uint64_t* pCoverage, const std::uint32_t* pMatches) {
  if (i + 2 * kWalkAhead < nCount) __builtin_prefetch(&pCoverage[pVisit[i + 2 * kWalkAhead] >> 6]);
  if (i + kWalkAhead < nCount) {
    const std::uint32_t nAhead = pVisit[i + kWalkAhead];
    if (!TestBit(pCoverage, nAhead)) __builtin_prefetch(&pMatches[nAhead]);
  }
}

// The lowest target offset of the content visited at i: identical windows are
// visited one after the other from nFirst on, and each target window was
// matched to one of them.
std::uint32_t ContentMatch(const CPreparedSource& source, const std::uint32_t* pMatches,
                           std::uint32_t nFirst) {
  const std::uint32_t* pVisit = source.VisitOrder();
  const std::uint64_t* pSame = source.SameAsPrevious();
  std::uint32_t nMatch = pMatches[pVisit[nFirst]];
  for (std::uint32_t j = nFirst + 1; j < source.Count() && TestBit(pSame, j); ++j)
    nMatch = std::min(nMatch, pMatches[pVisit[j]]);
  return nMatch;
}

double WalkSource(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                  SegmentArray& segments, const CRequestFlags* pFlags, CStatusLine* pStatus,
                  bool* pbNoMemory) {
  const double dNaN = std::numeric_limits<double>::quiet_NaN();
  std::fill(work.Coverage().begin(), work.Coverage().end(), 0);
  const std::uint32_t nCount = source.Count();
  if (nCount == 0) return dNaN;
  CExtender extender(source, target, work.Coverage().data());
  const std::uint32_t* pVisit = source.VisitOrder();
  const std::uint64_t* pSame = source.SameAsPrevious();
  const std::uint32_t* pMatches = work.Matches().data();
  std::uint32_t nContentFirst = 0;  // where the identical windows of entry i begin
  std::uint32_t nContentMatch = kNone;
  bool bContentKnown = false;
  const std::uint64_t* pCoverage = work.Coverage().data();
  for (std::uint32_t i = 0; i < nCount; ++i) {
    if (i % kExactPassStopInterval == 0 && StopRequested(pFlags)) {
      return i == 0 ? dNaN : Ratio(extender.Counter(), i);
    }
    if (i > 0 && i % kExactPassProgressInterval == 0 && pStatus != nullptr) {
      ShowExactPassProgress(*pStatus, Ratio(i, nCount) * 100.0, Ratio(extender.Counter(), i));
    }
    FetchAhead(i, nCount, pVisit, pCoverage, pMatches);
    if (!TestBit(pSame, i)) {
      nContentFirst = i;
      bContentKnown = false;
    }
    const std::uint32_t nPos = pVisit[i];
    if (TestBit(pCoverage, nPos)) continue;
    if (!bContentKnown) {
      nContentMatch = ContentMatch(source, pMatches, nContentFirst);
      bContentKnown = true;
    }
    if (nContentMatch == kNone) continue;
    SegmentPlace place;
    const std::uint32_t nLength = extender.Extend(nPos, nContentMatch, place);
    if (!segments.Append(nLength, place)) {
      if (pbNoMemory) *pbNoMemory = true;
      return dNaN;
    }
  }
  return Ratio(extender.Counter(), nCount);
}

}  // namespace zentor
