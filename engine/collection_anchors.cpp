// Minimizers of k-byte pieces over the windows of a file, found with the
// block-wise running minimum (each block of w starts keeps its minima from
// the left and from the right, so every window's minimum is one comparison),
// one slice of the file at a time.
#include "engine/collection_anchors.h"

#include <algorithm>
#include <cstring>

namespace zentor {

namespace {

constexpr std::uint64_t kPieceBase = 0xD6E8FEB86659FD93ull;

// The 32-bit value of a piece's polynomial fingerprint, its bits spread.
inline std::uint32_t PieceValue(std::uint64_t h) {
  h ^= h >> 32;
  h *= 0x9FB21C651E98DF25ull;
  return static_cast<std::uint32_t>(h >> 32);
}

// Blocks of w starts per slice: enough to make the slices' overlap small,
// few enough to keep two arrays of 4 bytes per start in the cache's reach.
std::uint64_t BlocksPerSlice(std::uint32_t w) {
  const std::uint64_t nStarts = std::uint64_t{1} << 16;
  return std::max<std::uint64_t>(1, nStarts / w);
}

inline std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline std::uint64_t RotateLeft(std::uint64_t v, int nBits) {
  return (v << nBits) | (v >> (64 - nBits));
}

}  // namespace

std::uint32_t AnchorPieceLength(std::uint32_t nWindow) {
  if (nWindow >= 256) return 32;
  if (nWindow >= 64) return 16;
  if (nWindow >= 32) return 12;
  return std::min<std::uint32_t>(nWindow, 8);
}

void CollectAnchors(const std::uint8_t* pBytes, std::uint64_t nLength, std::uint32_t nWindow,
                    std::uint32_t nPiece, std::vector<std::uint32_t>& anchors) {
  anchors.clear();
  if (nPiece == 0 || nPiece > nWindow || nLength < nWindow) return;
  const std::uint32_t w = nWindow - nPiece + 1;  // piece starts per window
  const std::uint64_t nWindows = nLength - nWindow + 1;
  std::uint64_t nOutFactor = 1;
  for (std::uint32_t i = 0; i < nPiece; ++i) nOutFactor *= kPieceBase;

  const std::uint64_t nBlocks = BlocksPerSlice(w);
  // A slice's windows start in nBlocks blocks; their pieces reach one block
  // further.
  const std::uint64_t nSliceStarts =
      std::min<std::uint64_t>((nBlocks + 1) * w, nLength - nPiece + 1);
  std::vector<std::uint32_t> values(nSliceStarts), fromLeft(nSliceStarts), fromRight(nSliceStarts);
  std::uint32_t nLast = 0;
  bool bAny = false;
  for (std::uint64_t nFirst = 0; nFirst < nWindows; nFirst += nBlocks * w) {
    const std::uint64_t nWindowsHere = std::min<std::uint64_t>(nBlocks * w, nWindows - nFirst);
    // Pieces start at nFirst .. nFirst + nWindowsHere + w - 2.
    const std::uint64_t nPieces = nWindowsHere + w - 1;
    const std::uint8_t* p = pBytes + nFirst;
    std::uint64_t h = 0;
    for (std::uint32_t i = 0; i < nPiece; ++i) h = h * kPieceBase + p[i];
    values[0] = PieceValue(h);
    for (std::uint64_t i = 1; i < nPieces; ++i) {
      h = h * kPieceBase + p[i + nPiece - 1] - p[i - 1] * nOutFactor;
      values[i] = PieceValue(h);
    }
    // Each block's minima from its left end and from its right end.
    for (std::uint64_t b = 0; b < nPieces; b += w) {
      const std::uint64_t e = std::min<std::uint64_t>(b + w, nPieces);
      std::uint32_t m = values[b];
      for (std::uint64_t i = b; i < e; ++i) fromLeft[i] = m = std::min(m, values[i]);
      m = values[e - 1];
      for (std::uint64_t i = e; i-- > b;) fromRight[i] = m = std::min(m, values[i]);
    }
    // Window i covers starts i .. i + w - 1: the right part of its block and
    // the left part of the next.
    for (std::uint64_t i = 0; i < nWindowsHere; ++i) {
      const std::uint32_t m = std::min(fromRight[i], fromLeft[i + w - 1]);
      if (!bAny || m != nLast) {
        anchors.push_back(m);
        nLast = m;
        bAny = true;
      }
    }
  }
  std::sort(anchors.begin(), anchors.end());
  anchors.erase(std::unique(anchors.begin(), anchors.end()), anchors.end());
}

std::uint64_t ContentHash(const std::uint8_t* pBytes, std::uint64_t nLength) {
  constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
  constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
  constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
  std::uint64_t lanes[4] = {kP1 + kP2, kP2, 0, 0 - kP1};
  std::uint64_t i = 0;
  for (; i + 32 <= nLength; i += 32) {
    for (int k = 0; k < 4; ++k) {
      lanes[k] = RotateLeft(lanes[k] + Load64(pBytes + i + 8 * k) * kP2, 31) * kP1;
    }
  }
  std::uint64_t h = RotateLeft(lanes[0], 1) + RotateLeft(lanes[1], 7) + RotateLeft(lanes[2], 12) +
                    RotateLeft(lanes[3], 18) + nLength * kP3;
  for (; i + 8 <= nLength; i += 8) h = RotateLeft(h ^ (Load64(pBytes + i) * kP2), 27) * kP1 + kP3;
  for (; i < nLength; ++i) h = RotateLeft(h ^ (pBytes[i] * kP3), 11) * kP1;
  h ^= h >> 33;
  h *= kP2;
  h ^= h >> 29;
  h *= kP3;
  return h ^ (h >> 32);
}

}  // namespace zentor
