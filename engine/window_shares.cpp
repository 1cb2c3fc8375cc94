// The plain computation of the two shares: a table of the distinct windows of
// one file, the other file's windows looked up in it, and the covered bytes
// counted as the windows go by.
#include "engine/window_shares.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/window_fingerprint.h"

namespace zentor {

namespace {

// The distinct windows of one file, by fingerprint: open addressing, each slot
// the fingerprint and the offset of the first window with those bytes.
class CWindowTable {
 public:
  CWindowTable(const std::uint8_t* pBytes, std::uint32_t nWindow)
      : m_pBytes(pBytes), m_nWindow(nWindow) {}

  // Room for nWindows windows; false without memory.
  bool Reserve(std::uint32_t nWindows) {
    std::size_t nSize = 16;
    while (nSize < std::size_t{nWindows} * 2) nSize *= 2;
    try {
      m_slots.assign(nSize, Slot{});
    } catch (const std::bad_alloc&) {
      return false;
    }
    m_nMask = nSize - 1;
    return true;
  }

  // The offset of a window of the table with the same bytes as the window at
  // pWindow (fingerprint nPrint), or -1.
  std::int64_t Find(std::uint64_t nPrint, const std::uint8_t* pWindow) const {
    for (std::size_t i = MixFingerprint(nPrint) & m_nMask;; i = (i + 1) & m_nMask) {
      const Slot& slot = m_slots[i];
      if (slot.nOffsetPlus1 == 0) return -1;
      if (slot.nPrint == nPrint &&
          std::memcmp(m_pBytes + slot.nOffsetPlus1 - 1, pWindow, m_nWindow) == 0) {
        return slot.nOffsetPlus1 - 1;
      }
    }
  }

  void Insert(std::uint64_t nPrint, std::uint32_t nOffset) {
    std::size_t i = MixFingerprint(nPrint) & m_nMask;
    while (m_slots[i].nOffsetPlus1 != 0) i = (i + 1) & m_nMask;
    m_slots[i] = Slot{nPrint, nOffset + 1};
  }

 private:
  struct Slot {
    std::uint64_t nPrint = 0;
    std::uint32_t nOffsetPlus1 = 0;  // 0: empty
  };
  const std::uint8_t* m_pBytes;
  std::uint32_t m_nWindow;
  std::vector<Slot> m_slots;
  std::size_t m_nMask = 0;
};

// Fills the table with Y's distinct windows. A window equal to an earlier one
// is not added; once a window is known to equal an earlier window e, the next
// one equals window e + 1 when the byte that joins is the same in both, which
// costs one comparison instead of a look-up.
void FillTable(CWindowTable& table, const std::uint8_t* pY, std::uint32_t nLengthY,
               std::uint32_t n) {
  const CWindowFingerprint fingerprint(n);
  const std::uint32_t nLast = nLengthY - n;
  std::uint64_t nPrint = fingerprint.Of(pY, n);
  std::int64_t nEqual = -1;  // an earlier window with the bytes of the previous one
  for (std::uint32_t j = 0;; ++j) {
    if (nEqual >= 0 && pY[j - 1 + n] == pY[nEqual + n]) {
      ++nEqual;
    } else {
      nEqual = table.Find(nPrint, pY + j);
      if (nEqual < 0) table.Insert(nPrint, j);
    }
    if (j == nLast) break;
    nPrint = fingerprint.Roll(nPrint, pY[j], pY[j + n]);
  }
}

}  // namespace

bool CoveredBytes(const std::uint8_t* pX, std::uint32_t nLengthX, const std::uint8_t* pY,
                  std::uint32_t nLengthY, std::uint32_t nWindow, std::uint32_t& nCovered) {
  nCovered = 0;
  const std::uint32_t n = nWindow;
  if (n == 0 || nLengthX < n || nLengthY < n) return true;
  CWindowTable table(pY, n);
  if (!table.Reserve(nLengthY - n + 1)) return false;
  FillTable(table, pY, nLengthY, n);
  const CWindowFingerprint fingerprint(n);
  const std::uint32_t nLastX = nLengthX - n, nLastY = nLengthY - n;
  std::uint64_t nPrint = fingerprint.Of(pX, n);
  std::int64_t nMatch = -1;      // Y's window with the bytes of X's previous window
  std::uint64_t nCoveredTo = 0;  // X is counted up to here
  std::uint64_t nCount = 0;
  for (std::uint32_t i = 0;; ++i) {
    if (nMatch >= 0 && nMatch < nLastY && pX[i - 1 + n] == pY[nMatch + n]) {
      ++nMatch;
    } else {
      nMatch = table.Find(nPrint, pX + i);
    }
    if (nMatch >= 0) {
      const std::uint64_t nEnd = std::uint64_t{i} + n;
      nCount += nEnd - (nCoveredTo > i ? nCoveredTo : i);
      nCoveredTo = nEnd;
    }
    if (i == nLastX) break;
    nPrint = fingerprint.Roll(nPrint, pX[i], pX[i + n]);
  }
  nCovered = static_cast<std::uint32_t>(nCount);
  return true;
}

bool ComputeWindowShares(const std::uint8_t* pA, std::uint32_t nLengthA, const std::uint8_t* pB,
                         std::uint32_t nLengthB, std::uint32_t nWindow, WindowShares& shares) {
  WindowShares result;
  if (!CoveredBytes(pA, nLengthA, pB, nLengthB, nWindow, result.nCoveredA) ||
      !CoveredBytes(pB, nLengthB, pA, nLengthA, nWindow, result.nCoveredB)) {
    return false;
  }
  result.dAInB = CoveredShare(result.nCoveredA, nLengthA);
  result.dBInA = CoveredShare(result.nCoveredB, nLengthB);
  shares = result;
  return true;
}

}  // namespace zentor
