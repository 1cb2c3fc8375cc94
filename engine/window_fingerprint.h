// A 64-bit fingerprint of every window of n bytes, rolled from one window to
// the next in constant time: a polynomial in the window's bytes modulo 2^64.
// Equal windows always have equal fingerprints; unequal windows rarely do, and
// every user confirms a match by comparing the bytes, so a collision costs a
// comparison and never changes a result.
#pragma once

#include <cstdint>

namespace zentor {

class CWindowFingerprint {
 public:
  explicit CWindowFingerprint(std::uint32_t nWindow) {
    m_nOutFactor = 1;
    for (std::uint32_t k = 0; k < nWindow; ++k) m_nOutFactor *= kBase;
  }

  // The fingerprint of the n bytes at pWindow.
  std::uint64_t Of(const std::uint8_t* pWindow, std::uint32_t nWindow) const {
    std::uint64_t h = 0;
    for (std::uint32_t k = 0; k < nWindow; ++k) h = h * kBase + (pWindow[k] + 1u);
    return h;
  }

  // The fingerprint of the next window: nOut leaves at the front, nIn joins at
  // the back.
  std::uint64_t Roll(std::uint64_t h, std::uint8_t nOut, std::uint8_t nIn) const {
    return h * kBase + (nIn + 1u) - (nOut + 1u) * m_nOutFactor;
  }

 private:
  static constexpr std::uint64_t kBase = 0x9E3779B97F4A7C15ull;
  std::uint64_t m_nOutFactor;
};

// Spreads a fingerprint's bits so that its halves serve as a table position
// and a tag.
inline std::uint64_t MixFingerprint(std::uint64_t x) {
  x ^= x >> 31;
  x *= 0x7FB5D329728EA185ull;
  x ^= x >> 27;
  x *= 0x81DADEF4BC2DD44Dull;
  x ^= x >> 33;
  return x;
}

}  // namespace zentor
