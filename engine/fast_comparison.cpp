// The scans of a target and the walk of the exact pass over a prepared source.
#include "engine/fast_comparison.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/exact_pass.h"
#include "engine/window_fingerprint.h"

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kStopInterval = 10000;
constexpr std::uint32_t kProgressInterval = 200000;
constexpr std::uint32_t kScanStopInterval = 1u << 16;
constexpr std::uint32_t kWalkAhead = 16;

bool TestBit(const std::uint64_t* pBits, std::uint32_t k) {
  return (pBits[k >> 6] >> (k & 63)) & 1;
}
void SetBit(std::uint64_t* pBits, std::uint32_t k) {
  pBits[k >> 6] |= std::uint64_t{1} << (k & 63);
}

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

  std::uint32_t Extend(std::uint32_t nPos, std::uint32_t nTargetOffset) {
    SetBit(m_pCoverage, nPos);
    std::uint32_t p = nPos, u = nTargetOffset;
    while (p > 0 && u > 0 && !TestBit(m_pCoverage, p - 1) &&
           m_pSource[p - 1] == m_target.pBytes[u - 1]) {
      --p, --u;
      SetBit(m_pCoverage, p);
    }
    m_nCounter += nPos - p;
    const std::uint32_t nStart = p;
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
  std::uint64_t* pBits = work.m_sumBits.data();
  std::fill(work.m_sumBits.begin(), work.m_sumBits.end(), 0);
  if (target.nLength <= n) return;
  const std::uint8_t* t = target.pBytes;
  std::uint32_t nSum = 0;
  for (std::uint32_t k = 0; k < n; ++k) nSum += t[k];
  const std::uint32_t nCount = target.nLength - n;
  for (std::uint32_t k = 0; k < nCount; ++k) {
    SetBit(pBits, nSum);
    nSum = nSum + t[k + n] - t[k];
  }
}

double QuickFromSums(const CPreparedSource& source, const CTargetWork& work,
                     const CRequestFlags* pFlags) {
  if (source.Count() == 0) return std::numeric_limits<double>::quiet_NaN();
  if (StopRequested(pFlags)) return -1.0;
  std::uint32_t nHits = 0;
  for (const SumCount& s : source.Sums()) {
    if (TestBit(work.m_sumBits.data(), s.nSum)) nHits += s.nCount;
  }
  return Ratio(nHits, source.Count());
}

// Target windows that follow a source window byte for byte are matched by
// one comparison each; the others are looked up in the table. While look-ups
// follow one another, the fingerprint of the window kAhead further on is
// rolled in advance and its bucket fetched, so the look-ups overlap.
bool MatchTargetWindows(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                        const CRequestFlags* pFlags) {
  const std::uint32_t nSourceCount = source.Count();
  std::fill(work.m_matches.begin(), work.m_matches.begin() + nSourceCount, kNone);
  const std::uint32_t n = source.Window();
  if (nSourceCount == 0 || target.nLength <= n) return true;
  const std::uint8_t* s = source.Bytes();
  const std::uint8_t* t = target.pBytes;
  const std::uint32_t* pFirst = source.FirstOfContent();
  std::uint32_t* pMatches = work.m_matches.data();
  const CContentTable& table = source.Table();
  const CWindowFingerprint fingerprint(n);
  const std::uint32_t nCount = target.nLength - n;
  constexpr std::uint32_t kAhead = 16;
  std::uint64_t anMixed[kAhead];
  std::uint64_t hAhead = fingerprint.Of(t, n);
  for (std::uint32_t k = 0; k < kAhead && k < nCount; ++k) {
    anMixed[k] = MixFingerprint(hAhead);
    hAhead = fingerprint.Roll(hAhead, t[k], t[k + n]);
  }
  // p is a source window with the same bytes as the target window before;
  // the next target window then equals p + 1 when one more byte agrees.
  bool bChain = false;
  std::uint32_t p = 0;
  for (std::uint32_t k = 0; k < nCount; ++k) {
    if (k % kScanStopInterval == 0 && StopRequested(pFlags)) return false;
    const std::uint64_t nMixed = anMixed[k % kAhead];
    if (k + kAhead < nCount) {
      anMixed[k % kAhead] = MixFingerprint(hAhead);
      hAhead = fingerprint.Roll(hAhead, t[k + kAhead], t[k + kAhead + n]);
    }
    if (bChain && p + 1 < nSourceCount && t[k + n - 1] == s[p + n]) {
      ++p;
    } else {
      if (k + kAhead < nCount) table.Prefetch(anMixed[k % kAhead]);
      p = table.Find(nMixed, t + k, s, n);
      bChain = p != CContentTable::kNone;
    }
    if (bChain) {
      std::uint32_t& nMatch = pMatches[pFirst[p]];
      if (nMatch == kNone) nMatch = k;
    }
  }
  return true;
}

double WalkSource(const CPreparedSource& source, TargetBytes target, CTargetWork& work,
                  SegmentArray& segments, const CRequestFlags* pFlags, StatusLine* pStatus,
                  bool* pbNoMemory) {
  const double dNaN = std::numeric_limits<double>::quiet_NaN();
  std::fill(work.m_coverage.begin(), work.m_coverage.end(), 0);
  const std::uint32_t nCount = source.Count();
  if (nCount == 0) return dNaN;
  CExtender extender(source, target, work.m_coverage.data());
  const std::uint32_t* pVisit = source.VisitOrder();
  const std::uint32_t* pFirst = source.FirstOfContent();
  const std::uint32_t* pMatches = work.m_matches.data();
  const std::uint64_t* pCoverage = work.m_coverage.data();
  for (std::uint32_t i = 0; i < nCount; ++i) {
    if (i % kStopInterval == 0 && StopRequested(pFlags)) {
      return i == 0 ? dNaN : Ratio(extender.Counter(), i);
    }
    if (i > 0 && i % kProgressInterval == 0 && pStatus != nullptr) {
      ShowExactPassProgress(*pStatus, Ratio(i, nCount) * 100.0, Ratio(extender.Counter(), i));
    }
    if (i + kWalkAhead < nCount) {
      const std::uint32_t nAhead = pVisit[i + kWalkAhead];
      __builtin_prefetch(&pCoverage[nAhead >> 6]);
    }
    const std::uint32_t nPos = pVisit[i];
    if (TestBit(pCoverage, nPos)) continue;
    const std::uint32_t nTarget = pMatches[pFirst[nPos]];
    if (nTarget == kNone) continue;
    if (!segments.Append(extender.Extend(nPos, nTarget))) {
      if (pbNoMemory) *pbNoMemory = true;
      return dNaN;
    }
  }
  return Ratio(extender.Counter(), nCount);
}
