// The exact pass over a source index against a target index.
#include "engine/exact_pass.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace zentor {

namespace {

// The target's run of windows with the sum being looked up, and how far into
// it the last lookup got. Source windows of one sum arrive in ascending
// content, so each lookup continues from where the one before ended.
struct TargetRun {
  bool bValid = false;
  std::uint32_t nSum = 0;
  std::uint32_t nFirst = 0;
  std::uint32_t nEnd = 0;     // nFirst == nEnd: no target window has the sum
  std::uint32_t nCursor = 0;  // every window before it is smaller than the last query
  std::uint32_t nLookups = 0;
};

// What the pass remembers of the last source window it looked up.
struct LookupMemory {
  std::uint32_t nSum = 0;
  bool bFound = false;
  std::uint32_t nTarget = 0;  // target index position when found
  std::uint32_t nEntry = 0;   // source index position of that window
};

class CExactPassRun {
 public:
  CExactPassRun(const ExactPassInput& in, std::uint8_t* pCoverage, SegmentArray& segments)
      : m_in(in), m_pCoverage(pCoverage), m_segments(segments) {}

  bool Prepare() {
    m_pCopy.reset(new (std::nothrow) std::uint8_t[m_in.nWindow]);
    return m_pCopy != nullptr;
  }

  // Visits source entry i; false when memory ran out.
  bool Visit(std::uint32_t i);

  std::uint32_t Counter() const { return m_nCounter; }

 private:
  bool SameAsRemembered(const std::uint8_t* pWindow) const;
  bool Decide(std::uint32_t i, std::uint32_t nSum, const std::uint8_t* pWindow,
              std::uint32_t& nTarget);
  bool Lookup(std::uint32_t i, std::uint32_t nSum, const std::uint8_t* pWindow,
              std::uint32_t& nTarget);
  void FindTargetRun(std::uint32_t nSum);
  void NotePrefixes();
  int CompareTarget(std::uint32_t nPosition, const std::uint8_t* pWindow) const;
  std::uint32_t LowerBound(const std::uint8_t* pWindow);
  std::uint32_t Extend(std::uint32_t nPos, std::uint32_t nTargetOffset, SegmentPlace& place);

  const ExactPassInput& m_in;
  std::uint8_t* m_pCoverage;
  SegmentArray& m_segments;
  std::unique_ptr<std::uint8_t[]> m_pCopy;
  LookupMemory m_memory;
  TargetRun m_run;
  std::vector<std::uint64_t> m_runPrefixes;  // of the target run's windows
  bool m_bPrefixes = false;
  std::uint64_t m_nQueryPrefix = 0;
  std::uint32_t m_nLastBreak = 0;  // last entry that differs from the one before
  std::uint32_t m_nCounter = 0;
};

// The first eight bytes of a window (all of a shorter one, then zeros) as
// one number that orders windows of one length as their bytes do.
std::uint64_t WindowPrefix(const std::uint8_t* pWindow, std::uint32_t nWindow) {
  const std::uint32_t nBytes = nWindow < 8 ? nWindow : 8;
  std::uint64_t nPrefix = 0;
  for (std::uint32_t k = 0; k < nBytes; ++k) nPrefix = nPrefix << 8 | pWindow[k];
  return nPrefix << (8 * (8 - nBytes));
}

bool CExactPassRun::SameAsRemembered(const std::uint8_t* pWindow) const {
  if (m_in.pSourceIndex->SameAsPrevious() != nullptr) return m_nLastBreak <= m_memory.nEntry;
  return std::memcmp(pWindow, m_pCopy.get(), m_in.nWindow) == 0;
}

void CExactPassRun::FindTargetRun(std::uint32_t nSum) {
  m_run = TargetRun{true, nSum, 0, 0, 0, 0};
  m_bPrefixes = false;
  m_in.pTargetIndex->FindSumRun(nSum, m_run.nFirst, m_run.nEnd);
  m_run.nCursor = m_run.nFirst;
}

// The first bytes of every window of the target run, in index order, so that
// most comparisons of a look-up read this array in order instead of the
// target's bytes all over. Without memory for it the bytes are compared.
void CExactPassRun::NotePrefixes() {
  const WindowSumEntry* e = m_in.pTargetIndex->Entries();
  try {
    m_runPrefixes.resize(m_run.nEnd - m_run.nFirst);
    m_bPrefixes = true;
  } catch (const std::bad_alloc&) {
    m_runPrefixes.clear();
    m_bPrefixes = false;
    return;
  }
  for (std::uint32_t k = m_run.nFirst; k < m_run.nEnd; ++k)
    m_runPrefixes[k - m_run.nFirst] = WindowPrefix(m_in.pTarget + e[k].offset, m_in.nWindow);
}

int CExactPassRun::CompareTarget(std::uint32_t nPosition, const std::uint8_t* pWindow) const {
  if (m_bPrefixes) {
    const std::uint64_t nPrefix = m_runPrefixes[nPosition - m_run.nFirst];
    if (nPrefix != m_nQueryPrefix) return nPrefix < m_nQueryPrefix ? -1 : 1;
    if (m_in.nWindow <= 8) return 0;
  }
  const std::uint32_t nOffset = m_in.pTargetIndex->Entries()[nPosition].offset;
  return std::memcmp(m_in.pTarget + nOffset, pWindow, m_in.nWindow);
}

// The first window of the target run that is not smaller than the query,
// found by galloping forward from the cursor.
std::uint32_t CExactPassRun::LowerBound(const std::uint8_t* pWindow) {
  std::uint32_t lo = m_run.nCursor;
  if (lo > m_run.nFirst && CompareTarget(lo - 1, pWindow) >= 0) lo = m_run.nFirst;
  std::uint32_t nStep = 1;
  std::uint32_t hi = lo;
  while (hi < m_run.nEnd && CompareTarget(hi, pWindow) < 0) {
    lo = hi + 1;
    hi = (m_run.nEnd - hi > nStep) ? hi + nStep : m_run.nEnd;
    nStep *= 2;
  }
  while (lo < hi) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    if (CompareTarget(mid, pWindow) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  m_run.nCursor = lo;
  return lo;
}

// Looks the window up in the target: the identical window of lowest offset.
bool CExactPassRun::Lookup(std::uint32_t i, std::uint32_t nSum, const std::uint8_t* pWindow,
                           std::uint32_t& nTarget) {
  if (!m_run.bValid || m_run.nSum != nSum) FindTargetRun(nSum);
  // The copy serves only to recognise an identical window later; the source's
  // content ranks tell that without it when they are known.
  if (m_in.pSourceIndex->SameAsPrevious() == nullptr) {
    std::memcpy(m_pCopy.get(), pWindow, m_in.nWindow);
  }
  m_memory.nEntry = i;
  if (m_run.nFirst == m_run.nEnd) return false;
  // A run looked up once is searched in the bytes; from its second look-up on,
  // its windows' first bytes are noted once and searched instead.
  if (!m_bPrefixes && ++m_run.nLookups == 2) NotePrefixes();
  m_nQueryPrefix = WindowPrefix(pWindow, m_in.nWindow);
  nTarget = LowerBound(pWindow);
  return nTarget < m_run.nEnd && CompareTarget(nTarget, pWindow) == 0;
}

// Whether the window of entry i occurs in the target, reusing the last lookup
// for an identical window. A window that merely shares the sum of a window
// that was not found is looked up on its own.
bool CExactPassRun::Decide(std::uint32_t i, std::uint32_t nSum, const std::uint8_t* pWindow,
                           std::uint32_t& nTarget) {
  if (i > 0 && nSum == m_memory.nSum) {
    // The target run at hand is that of this sum; empty, no target window has it.
    if (m_run.nFirst == m_run.nEnd) return false;
    if (SameAsRemembered(pWindow)) {
      nTarget = m_memory.nTarget;
      return m_memory.bFound;
    }
  }
  return Lookup(i, nSum, pWindow, nTarget);
}

std::uint32_t CExactPassRun::Extend(std::uint32_t nPos, std::uint32_t nTargetOffset,
                                    SegmentPlace& place) {
  const std::uint8_t* s = m_in.pSource;
  const std::uint8_t* t = m_in.pTarget;
  m_pCoverage[nPos] = 1;
  std::int64_t p = std::int64_t{nPos} - 1;
  std::int64_t u = std::int64_t{nTargetOffset} - 1;
  while (p >= 0 && u >= 0 && !m_pCoverage[p] && s[p] == t[u]) {
    m_pCoverage[p] = 1;
    ++m_nCounter;
    --p;
    --u;
  }
  const std::uint32_t nStart = static_cast<std::uint32_t>(p + 1);
  place = SegmentPlace{nStart, static_cast<std::uint32_t>(u + 1)};
  std::uint32_t b = nPos + m_in.nWindow;
  std::uint32_t v = nTargetOffset + m_in.nWindow;
  std::uint32_t m = nPos + 1;
  while (b < m_in.nSourceLength && v < m_in.nTargetLength && !m_pCoverage[m] && s[b] == t[v]) {
    m_pCoverage[m] = 1;
    ++m_nCounter;
    ++b;
    ++v;
    ++m;
  }
  return b - nStart;
}

bool CExactPassRun::Visit(std::uint32_t i) {
  const CWindowSumIndex& source = *m_in.pSourceIndex;
  const WindowSumEntry& entry = source.Entries()[i];
  const std::uint8_t* pSame = source.SameAsPrevious();
  if (pSame != nullptr && !pSame[i]) m_nLastBreak = i;
  if (m_pCoverage[entry.offset]) return true;
  const std::uint8_t* pWindow = m_in.pSource + entry.offset;
  std::uint32_t nTarget = 0;
  const bool bFound = Decide(i, entry.sum, pWindow, nTarget);
  m_memory.nSum = entry.sum;
  m_memory.bFound = bFound;
  m_memory.nTarget = nTarget;
  if (!bFound) return true;
  const std::uint32_t nOffset = m_in.pTargetIndex->Entries()[nTarget].offset;
  SegmentPlace place;
  const std::uint32_t nLength = Extend(entry.offset, nOffset, place);
  return m_segments.Append(nLength, place);
}

}  // namespace

double ExactPass(const ExactPassInput& input, std::uint8_t* pCoverage, SegmentArray& segments,
                 const CRequestFlags* pFlags, CProgressSink* pProgress, bool* pbNoMemory) {
  std::memset(pCoverage, 0, input.nSourceLength);
  const double dNaN = std::numeric_limits<double>::quiet_NaN();
  CExactPassRun run(input, pCoverage, segments);
  if (!run.Prepare()) {
    if (pbNoMemory) *pbNoMemory = true;
    return dNaN;
  }
  const std::uint32_t nCount = input.pSourceIndex->Count();
  if (nCount == 0) return dNaN;
  for (std::uint32_t i = 0; i < nCount; ++i) {
    if (i % kExactPassStopInterval == 0 && StopRequested(pFlags)) {
      return i == 0 ? dNaN : RunningCc(run.Counter(), nCount);
    }
    if (i > 0 && i % kExactPassProgressInterval == 0)
      ReportWalk(pProgress, i, nCount, run.Counter());
    if (!run.Visit(i)) {
      if (pbNoMemory) *pbNoMemory = true;
      return dNaN;
    }
  }
  return static_cast<double>(run.Counter()) / static_cast<double>(nCount);
}

}  // namespace zentor
