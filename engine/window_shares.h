// The two exact shares of a pair of files, A and B, for a window of n bytes:
//
//   a_in_b  the share of A's bytes that lie inside at least one n-byte window
//           of A (at any offset 0 to La - n) whose bytes also occur as some
//           n-byte window of B;
//   b_in_a  the same for B's bytes against A.
//
// Both are covered bytes divided by the file's length: 1.0 for identical
// files, 0 when no n-byte stretch is shared. A file shorter than n has no
// windows, so its share is 0, and so is the share of a file of 0 bytes. A
// window of A counts wherever its bytes lie in B, whatever the offset, as
// often as they repeat, so the shares never fall when n shrinks.
//
// ComputeWindowShares is the plain definition: a table of B's distinct windows
// (a fingerprint per window, every hit confirmed by its bytes, so a collision
// never changes a result), A's windows looked up in it, and the same the other
// way round; a match is followed from one window to the next by one byte
// comparison. Its time is near-linear in La + Lb.
#pragma once

#include <cstdint>

namespace zentor {

struct WindowShares {
  std::uint32_t nCoveredA = 0;  // bytes of A inside a window that B also holds
  std::uint32_t nCoveredB = 0;  // bytes of B inside a window that A also holds
  double dAInB = 0.0;           // a_in_b: nCoveredA / La (0 for an empty A)
  double dBInA = 0.0;           // b_in_a: nCoveredB / Lb (0 for an empty B)
};

// A count of covered bytes as a share of a length, the one division every
// computation of the shares uses: 0 for a length of 0.
inline double CoveredShare(std::uint32_t nCovered, std::uint32_t nLength) {
  return nLength == 0 ? 0.0 : static_cast<double>(nCovered) / static_cast<double>(nLength);
}

// The shares of A and B for windows of nWindow bytes (nWindow >= 1). False,
// with shares untouched, when the memory for the table could not be had.
bool ComputeWindowShares(const std::uint8_t* pA, std::uint32_t nLengthA, const std::uint8_t* pB,
                         std::uint32_t nLengthB, std::uint32_t nWindow, WindowShares& shares);

// The bytes of X that lie inside at least one n-byte window of X whose bytes
// also occur as a window of Y: one direction of ComputeWindowShares. False
// when the memory for the table could not be had.
bool CoveredBytes(const std::uint8_t* pX, std::uint32_t nLengthX, const std::uint8_t* pY,
                  std::uint32_t nLengthY, std::uint32_t nWindow, std::uint32_t& nCovered);

}  // namespace zentor
