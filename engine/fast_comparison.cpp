// The scans of a target and the walk of the exact pass over a prepared source.
#include "engine/fast_comparison.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "engine/exact_pass.h"
#include "engine/window_bits.h"
#include "engine/window_fingerprint.h"
#include "engine/window_shares.h"

namespace zentor {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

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
  // nMarkEnd receives the end of the window starts it marked, which begin
  // at the run's start.
  std::uint32_t Extend(std::uint32_t nPos, std::uint32_t nTargetOffset, SegmentPlace& place,
                       std::uint32_t& nMarkEnd) {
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
    nMarkEnd = m;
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
  if (target.nLength <= n) return;
  std::uint64_t* pBits = work.SumBits().data();
  std::vector<std::uint32_t>& sums = work.TargetSums();
  const std::uint32_t nCount = target.nLength - n;
  try {
    sums.reserve(std::min<std::uint64_t>(nCount, std::uint64_t{n} * 255 + 1));
  } catch (const std::bad_alloc&) {
    // Without the list the bits are counted from the source's sums and
    // cleared whole.
    work.MarkUntidy();
    ForEachWindowSum(target.pBytes, nCount, n,
                     [pBits](std::uint32_t, std::uint32_t nSum) { SetBit(pBits, nSum); });
    return;
  }
  ForEachWindowSum(target.pBytes, nCount, n, [pBits, &sums](std::uint32_t, std::uint32_t nSum) {
    if (!TestBit(pBits, nSum)) {
      SetBit(pBits, nSum);
      sums.push_back(nSum);
    }
  });
}

// The source windows whose sum the target has: from the target's few sums
// when they are fewer than the source's distinct sums, else from those.
double QuickFromSums(const CPreparedSource& source, CTargetWork& work,
                     const CRequestFlags* pFlags) {
  if (source.Count() == 0) return std::numeric_limits<double>::quiet_NaN();
  if (StopRequested(pFlags)) return -1.0;
  const std::vector<SumCount>& sourceSums = source.Sums();
  std::uint32_t nHits = 0;
  if (!work.TargetSums().empty() && work.TargetSums().size() < sourceSums.size()) {
    for (std::uint32_t nSum : work.TargetSums()) {
      const auto it =
          std::lower_bound(sourceSums.begin(), sourceSums.end(), nSum,
                           [](const SumCount& s, std::uint32_t nValue) { return s.nSum < nValue; });
      if (it != sourceSums.end() && it->nSum == nSum) nHits += it->nCount;
    }
  } else {
    for (const SumCount& s : sourceSums) {
      if (TestBit(work.SumBits().data(), s.nSum)) nHits += s.nCount;
    }
  }
  return Ratio(nHits, source.Count());
}

// Keeps, for every source content that a target window holds, the first such
// target window: in a list of the contents found when the target is small
// beside the source, else by source window, where a run of matched windows
// writes one stretch after another (the walk takes the least of a content's
// windows).
class CFoundContents {
 public:
  // pContentOf: each source window's content, by offset (with the list of
  // contents only).
  CFoundContents(CTargetWork& work, bool bByWindow, const std::uint32_t* pContentOf)
      : m_pContentOf(pContentOf),
        m_pSeen(work.SeenBits().data()),
        m_found(work.Found()),
        m_pByWindow(bByWindow ? work.ByWindow().data() : nullptr) {}

  // Target window k holds the bytes of source window p.
  void Note(std::uint32_t p, std::uint32_t k) {
    if (m_pByWindow != nullptr) {
      if (m_pByWindow[p] == kNone) m_pByWindow[p] = k;
      return;
    }
    const std::uint32_t c = m_pContentOf[p];
    if (!TestBit(m_pSeen, c)) {
      m_found.push_back(std::uint64_t{c} << 32 | k);
      SetBit(m_pSeen, c);
    }
  }

 private:
  const std::uint32_t* m_pContentOf;
  std::uint64_t* m_pSeen;
  LargeVector<std::uint64_t>& m_found;
  std::uint32_t* m_pByWindow;
};

// The matching of a target's windows, chunk by chunk. A target window that
// follows a source window byte for byte is matched by one comparison; the
// others are looked up in the table: the candidates of a streak of windows
// at once, or, where look-ups are the rule, of a whole chunk, region by
// region of the table. Only candidates are then compared byte by byte.
class CWindowMatcher {
 public:
  CWindowMatcher(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                 CFoundContents& found)
      : m_summary(work.Summary()),
        m_targetCover(source.Window()),
        m_pSourceLast(source.Bytes() + source.Length() - source.Window()),
        m_nSourceLastMixed(
            MixFingerprint(CWindowFingerprint(source.Window()).Of(m_pSourceLast, source.Window()))),
        m_table(source.Table()),
        m_s(source.Bytes()),
        m_t(target.pBytes),
        m_n(source.Window()),
        m_nSourceCount(source.Count()),
        m_found(found),
        m_fingerprint(source.Window()),
        m_anMixed(work.ChunkMixed().data()),
        m_anCandidate(work.ChunkCandidates().data()),
        m_candidateRoom(work.CandidatesRoom()) {}

  void Chunk(std::uint32_t nFirst, std::uint32_t nEnd, std::uint64_t& h) {
    const std::uint32_t nSize = nEnd - nFirst;
    for (std::uint32_t k = nFirst; k < nEnd; ++k) {
      m_anMixed[k - nFirst] = MixFingerprint(h);
      h = m_fingerprint.Roll(h, m_t[k], m_t[k + m_n]);
    }
    const bool bBulk = std::uint64_t{m_nBreaks} * 2 > m_nPreviousSize;
    m_nPreviousSize = nSize;
    if (bBulk) m_table.Candidates(m_anMixed, nSize, m_anCandidate, m_candidateRoom);
    m_nCandidatesEnd = 0;
    m_nBreaks = 0;
    for (std::uint32_t k = nFirst; k < nEnd; ++k) {
      if (m_bChain && m_p + 1 < m_nSourceCount && m_t[k + m_n - 1] == m_s[m_p + m_n]) {
        ++m_p;
      } else {
        ++m_nBreaks;
        if (!bBulk && k - nFirst >= m_nCandidatesEnd) TakeCandidates(k - nFirst, nSize);
        const std::uint32_t nAt = Resolve(m_anCandidate[k - nFirst], k - nFirst, k);
        m_bChain = nAt != CContentTable::kNone;
        if (m_bChain) m_p = nAt;
      }
      if (m_bChain) m_found.Note(m_p, k);
      const bool bSourceLast = IsSourceLast(m_anMixed[k - nFirst], k);
      if (m_bChain || bSourceLast) m_targetCover.Add(k);
    }
  }

  // The target's last window, at nLast, with the fingerprint h: looked up
  // like the others, though the walk never needs it.
  void Last(std::uint32_t nLast, std::uint64_t h) {
    const std::uint64_t nMixed = MixFingerprint(h);
    const std::uint32_t nAt = m_table.Find(nMixed, m_t + nLast, m_s, m_n);
    if (nAt != CContentTable::kNone) m_summary.nLastWindow = nAt;
    if (IsSourceLast(nMixed, nLast) || nAt != CContentTable::kNone) m_targetCover.Add(nLast);
    m_summary.nTargetCovered = m_targetCover.Count();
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

  // Whether target window k holds the bytes of the source's last window,
  // which the table leaves out; notes it when it does.
  bool IsSourceLast(std::uint64_t nMixed, std::uint32_t k) {
    if (nMixed != m_nSourceLastMixed || std::memcmp(m_t + k, m_pSourceLast, m_n) != 0) return false;
    m_summary.bSourceLastShared = true;
    return true;
  }

  // The first source window of the content of target window k (the chunk's
  // i-th) from its candidate, or kNone.
  std::uint32_t Resolve(std::uint32_t nCandidate, std::uint32_t i, std::uint32_t k) const {
    if (nCandidate == CContentTable::kNone) return CContentTable::kNone;
    if (nCandidate == CContentTable::kSeveral) return m_table.Find(m_anMixed[i], m_t + k, m_s, m_n);
    return std::memcmp(m_s + nCandidate, m_t + k, m_n) == 0 ? nCandidate : CContentTable::kNone;
  }

  MatchSummary& m_summary;
  CCoveredBytes m_targetCover;
  const std::uint8_t* m_pSourceLast;
  std::uint64_t m_nSourceLastMixed;
  const CContentTable& m_table;
  const std::uint8_t* m_s;
  const std::uint8_t* m_t;
  std::uint32_t m_n;
  std::uint32_t m_nSourceCount;
  CFoundContents& m_found;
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
  CandidateRoom& m_candidateRoom;      // the table's working memory for them
};

// A target with more windows than this share of the source's keeps its
// matches by source window, and the walk then reads the source's visiting
// order from end to end; a smaller one lists the contents it holds.
constexpr std::uint32_t kByWindowShare = 8;

bool MatchTargetWindows(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                        const CRequestFlags* pFlags, CProgressSink* pProgress, bool* pbNoMemory) {
  const std::uint32_t nSourceCount = source.Count();
  const std::uint32_t n = source.Window();
  work.UseByWindow(false);
  if (nSourceCount == 0 || target.nLength < n) return true;
  const std::uint32_t nCount = target.nLength - n;
  const bool bByWindow = nCount > nSourceCount / kByWindowShare;
  const std::uint32_t* pContentOf = bByWindow ? nullptr : source.ContentOf();
  if (!bByWindow && pContentOf == nullptr) {
    if (pbNoMemory) *pbNoMemory = true;
    return false;
  }
  try {
    if (!work.FitChunk(std::min(nCount, CWindowMatcher::kChunk)) ||
        (bByWindow && !work.FitByWindow(nSourceCount))) {
      if (pbNoMemory) *pbNoMemory = true;
      return false;
    }
    if (bByWindow) {
      std::fill(work.ByWindow().begin(), work.ByWindow().begin() + nSourceCount, kNone);
    } else {
      work.Found().reserve(nCount);
    }
    work.UseByWindow(bByWindow);
    CFoundContents found(work, bByWindow, pContentOf);
    CWindowMatcher matcher(source, target, work, found);
    std::uint64_t h = CWindowFingerprint(n).Of(target.pBytes, n);
    // A short first chunk tells how often look-ups come.
    for (std::uint32_t k = 0, nEnd = 0; k < nCount; k = nEnd) {
      if (StopRequested(pFlags)) return false;
      nEnd = std::min(nCount, k + (k == 0 ? CWindowMatcher::kChunk / 16 : CWindowMatcher::kChunk));
      matcher.Chunk(k, nEnd, h);
      if (nCount > CWindowMatcher::kChunk)
        ReportProgress(pProgress, {WorkStage::kMatching, nEnd, nCount});
    }
    matcher.Last(nCount, h);
  } catch (const std::bad_alloc&) {  // the found list or the look-ups' sorting memory
    if (pbNoMemory) *pbNoMemory = true;
    return false;
  }
  return true;
}

namespace {

// The stop polls and progress reports of the exact pass: due before the entry
// of visit rank i when i is a multiple of the polling interval. The walk
// skips entries that cannot change anything, so it catches up with every
// poll and report that the skipped entries were due, in order.
class CWalkPolls {
 public:
  CWalkPolls(std::uint32_t nCount, const CRequestFlags* pFlags, CProgressSink* pProgress)
      : m_nCount(nCount), m_pFlags(pFlags), m_pProgress(pProgress) {}

  // Runs the polls due up to and including entry i; false, with the running
  // value, when one of them finds a stop request.
  bool Reach(std::uint64_t i, std::uint32_t nCounter, double& dValue) {
    for (; m_nNext <= i; m_nNext += kExactPassStopInterval) {
      if (StopRequested(m_pFlags)) {
        dValue =
            m_nNext == 0 ? std::numeric_limits<double>::quiet_NaN() : RunningCc(nCounter, m_nCount);
        return false;
      }
      if (m_nNext > 0 && m_nNext % kExactPassProgressInterval == 0) {
        ReportWalk(m_pProgress, static_cast<std::uint32_t>(m_nNext), m_nCount, nCounter);
      }
    }
    return true;
  }

 private:
  std::uint32_t m_nCount;
  const CRequestFlags* m_pFlags;
  CProgressSink* m_pProgress;
  std::uint64_t m_nNext = 0;
};

// The found contents by content number: a radix sort on the number's bits
// that vary, or a plain sort when they are few.
void SortFound(CTargetWork& work, std::uint32_t nSourceCount) {
  LargeVector<std::uint64_t>& found = work.Found();
  if (found.size() < 4096) {
    std::sort(found.begin(), found.end());
    return;
  }
  LargeVector<std::uint64_t>& room = work.SortRoom();
  room.resize(found.size());
  constexpr unsigned kDigitBits = 11;
  std::vector<std::uint32_t> starts((1u << kDigitBits) + 1);
  for (unsigned nShift = 32; (std::uint64_t{1} << (nShift - 32)) <= nSourceCount;
       nShift += kDigitBits) {
    std::fill(starts.begin(), starts.end(), 0u);
    const auto digit = [nShift](std::uint64_t v) {
      return static_cast<std::uint32_t>(v >> nShift) & ((1u << kDigitBits) - 1);
    };
    for (std::uint64_t v : found) ++starts[digit(v) + 1];
    for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
    for (std::uint64_t v : found) room[starts[digit(v)]++] = v;
    found.swap(room);
  }
}

// Extends source window nPos with target window nMatch unless a
// run found before covers it; false when the segment array cannot grow.
bool ExtendUnlessCovered(CExtender& extender, CTargetWork& work, SegmentArray& segments,
                         std::uint32_t nPos, std::uint32_t nMatch) {
  if (TestBit(work.Coverage().data(), nPos)) return true;
  SegmentPlace place;
  std::uint32_t nMarkEnd = 0;
  const std::uint32_t nLength = extender.Extend(nPos, nMatch, place, nMarkEnd);
  try {
    work.Marked().emplace_back(place.nSource, nMarkEnd);
  } catch (const std::bad_alloc&) {
    work.MarkUntidy();
  }
  return segments.Append(nLength, place);
}

}  // namespace

namespace {
// The walk; running out of memory for its lists throws.
double WalkSourceOrThrow(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                         SegmentArray& segments, const CRequestFlags* pFlags,
                         CProgressSink* pProgress, bool* pbNoMemory);
}  // namespace

double WalkSource(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                  SegmentArray& segments, const CRequestFlags* pFlags, CProgressSink* pProgress,
                  bool* pbNoMemory) {
  try {
    return WalkSourceOrThrow(source, target, work, segments, pFlags, pProgress, pbNoMemory);
  } catch (const std::bad_alloc&) {  // the list of shared window starts
    if (pbNoMemory) *pbNoMemory = true;
    return std::numeric_limits<double>::quiet_NaN();
  }
}

namespace {

// The first target window that holds content c, or kNone: the least of what
// its windows were matched with.
std::uint32_t ContentMatch(const CPreparedSource& source, const std::uint32_t* pByWindow,
                           std::uint32_t c) {
  std::uint32_t nMatch = pByWindow[source.VisitOrder()[c]];
  for (std::uint32_t i = c + 1; i < source.Count() && TestBit(source.SameAsPrevious(), i); ++i)
    nMatch = std::min(nMatch, pByWindow[source.VisitOrder()[i]]);
  return nMatch;
}

// Calls add(p) for every window of content c, by visit rank.
template <class Add>
void ForEachWindowOf(const CPreparedSource& source, std::uint32_t c, const Add& add) {
  std::uint32_t i = c;
  do {
    add(source.VisitOrder()[i]);
    ++i;
  } while (i < source.Count() && TestBit(source.SameAsPrevious(), i));
}

// The source's bytes in windows the target holds: the windows of every
// content found, that of the target's last window, and the source's own
// last window, merged in the order of their starts.
std::uint64_t SourceCovered(const CPreparedSource& source, CTargetWork& work) {
  const MatchSummary& summary = work.Summary();
  CCoveredBytes cover(source.Window(), work.KeepsSpans() ? &work.SourceSpans() : nullptr);
  const std::uint32_t c =
      summary.nLastWindow == kNone ? kNone : source.ContentAt(summary.nLastWindow);
  if (work.UsesByWindow()) {
    std::uint64_t* pBits = work.SeenBits().data();
    const std::uint32_t* pByWindow = work.ByWindow().data();
    if (c != kNone && ContentMatch(source, pByWindow, c) == kNone)
      ForEachWindowOf(source, c, [pBits](std::uint32_t p) { SetBit(pBits, p); });
    const std::uint32_t nCount = source.Count();
    const std::size_t nWords = (std::size_t{nCount} + 63) / 64;
    for (std::size_t w = 0; w < nWords; ++w) {
      // The windows matched themselves, beside those the walk marked.
      const std::uint32_t nFirst = static_cast<std::uint32_t>(w * 64);
      const std::uint32_t nEnd = std::min(nCount, nFirst + 64);
      std::uint64_t nMatched = 0;
      for (std::uint32_t p = nFirst; p < nEnd; ++p)
        nMatched |= std::uint64_t{pByWindow[p] != kNone} << (p - nFirst);
      pBits[w] |= nMatched;
      for (std::uint64_t nWord = pBits[w]; nWord != 0; nWord &= nWord - 1)
        cover.Add(
            static_cast<std::uint32_t>(w * 64 + static_cast<unsigned>(__builtin_ctzll(nWord))));
    }
  } else {
    LargeVector<std::uint32_t>& starts = work.SharedStarts();
    if (c != kNone && !TestBit(work.SeenBits().data(), c))
      ForEachWindowOf(source, c, [&starts](std::uint32_t p) { starts.push_back(p); });
    std::sort(starts.begin(), starts.end());
    for (std::uint32_t p : starts) cover.Add(p);
  }
  if (summary.bSourceLastShared) cover.Add(source.Length() - source.Window());
  return cover.Count();
}

}  // namespace

bool ComputeShares(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                   double& dSourceShare, double& dTargetShare) {
  try {
    dSourceShare =
        CoveredShare(static_cast<std::uint32_t>(SourceCovered(source, work)), source.Length());
    dTargetShare =
        CoveredShare(static_cast<std::uint32_t>(work.Summary().nTargetCovered), target.nLength);
    return true;
  } catch (const std::bad_alloc&) {
    work.MarkUntidy();
    return false;
  }
}

namespace {

double WalkSourceOrThrow(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                         SegmentArray& segments, const CRequestFlags* pFlags,
                         CProgressSink* pProgress, bool* pbNoMemory) {
  const double dNaN = std::numeric_limits<double>::quiet_NaN();
  const std::uint32_t nCount = source.Count();
  if (nCount == 0) return dNaN;
  CExtender extender(source, target, work.Coverage().data());
  const std::uint32_t* pVisit = source.VisitOrder();
  const std::uint64_t* pSame = source.SameAsPrevious();
  CWalkPolls polls(nCount, pFlags, pProgress);
  double dStopped = dNaN;
  const auto visit = [&](std::uint32_t i, std::uint32_t nMatch) {
    if (ExtendUnlessCovered(extender, work, segments, pVisit[i], nMatch)) return true;
    if (pbNoMemory) *pbNoMemory = true;
    return false;
  };
  if (work.UsesByWindow()) {
    work.MarkUntidy();  // the seen bits hold window starts: cleared whole
    const std::uint32_t* pByWindow = work.ByWindow().data();
    const std::uint64_t* pCoverage = work.Coverage().data();
    std::uint64_t* pSeen = work.SeenBits().data();
    // The coverage bits are read all over: fetch them ahead, and the match of
    // a window that is not yet covered a little later. A covered window's
    // match is never read: most windows of a pair are covered by the time
    // they are visited. The seen bits of a content with one window are its
    // match by window (SourceCovered reads them in order); those of larger
    // contents are set here.
    constexpr std::uint32_t kAhead = 16;
    std::uint32_t nMatch = kNone;  // of the content at hand, when it has several windows
    for (std::uint32_t i = 0; i < nCount; ++i) {
      if (i % kExactPassStopInterval == 0 && !polls.Reach(i, extender.Counter(), dStopped))
        return dStopped;
      if (i + 2 * kAhead < nCount) __builtin_prefetch(&pCoverage[pVisit[i + 2 * kAhead] >> 6]);
      if (i + kAhead < nCount && !TestBit(pCoverage, pVisit[i + kAhead]))
        __builtin_prefetch(&pByWindow[pVisit[i + kAhead]]);
      const std::uint32_t p = pVisit[i];
      const bool bFirst = !TestBit(pSame, i);
      if (bFirst && (i + 1 == nCount || !TestBit(pSame, i + 1))) {
        if (TestBit(pCoverage, p) || pByWindow[p] == kNone) continue;
        if (!visit(i, pByWindow[p])) return dNaN;
        continue;
      }
      if (bFirst) nMatch = ContentMatch(source, pByWindow, i);
      if (nMatch == kNone) continue;
      SetBit(pSeen, p);  // a window the target holds, by start
      if (!visit(i, nMatch)) return dNaN;
    }
  } else {
    SortFound(work, nCount);
    for (std::uint64_t nFound : work.Found()) {
      const auto nMatch = static_cast<std::uint32_t>(nFound);
      std::uint32_t i = static_cast<std::uint32_t>(nFound >> 32);
      do {
        if (!polls.Reach(i, extender.Counter(), dStopped)) return dStopped;
        work.SharedStarts().push_back(pVisit[i]);
        if (!visit(i, nMatch)) return dNaN;
        ++i;
      } while (i < nCount && TestBit(pSame, i));
    }
  }
  if (!polls.Reach(nCount - 1, extender.Counter(), dStopped)) return dStopped;
  return Ratio(extender.Counter(), nCount);
}

}  // namespace

}  // namespace zentor
