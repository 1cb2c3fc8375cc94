// Small pieces shared by the scans of the engine: bits in an array of 64-bit
// words, and the rolling sums of a file's windows.
#pragma once

#include <cstdint>

namespace zentor {

inline bool TestBit(const std::uint64_t* pBits, std::uint32_t k) {
  return (pBits[k >> 6] >> (k & 63)) & 1;
}

inline void SetBit(std::uint64_t* pBits, std::uint32_t k) {
  pBits[k >> 6] |= std::uint64_t{1} << (k & 63);
}

inline void ClearBit(std::uint64_t* pBits, std::uint32_t k) {
  pBits[k >> 6] &= ~(std::uint64_t{1} << (k & 63));
}

// Clears bits nFirst to nEnd - 1, a word at a time inside the range.
inline void ClearBits(std::uint64_t* pBits, std::uint32_t nFirst, std::uint32_t nEnd) {
  while (nFirst < nEnd && (nFirst & 63) != 0) ClearBit(pBits, nFirst++);
  while (nEnd - nFirst >= 64) {
    pBits[nFirst >> 6] = 0;
    nFirst += 64;
  }
  while (nFirst < nEnd) ClearBit(pBits, nFirst++);
}

// Calls visit(k, sum) for the windows at offsets 0 to nCount - 1 of nWindow
// bytes each, the sum rolled from one window to the next; the bytes must
// reach offset nCount + nWindow - 1.
template <class Visit>
void ForEachWindowSum(const std::uint8_t* pBytes, std::uint32_t nCount, std::uint32_t nWindow,
                      const Visit& visit) {
  if (nCount == 0) return;
  std::uint32_t nSum = 0;
  for (std::uint32_t k = 0; k < nWindow; ++k) nSum += pBytes[k];
  for (std::uint32_t k = 0;; ++k) {
    visit(k, nSum);
    if (k + 1 == nCount) return;
    nSum = nSum + pBytes[k + nWindow] - pBytes[k];
  }
}

}  // namespace zentor
