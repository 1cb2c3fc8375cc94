// Minimizers of k-byte pieces over the windows of a file: the pieces'
// polynomial fingerprints rolled byte by byte, each window's least found with
// the block-wise running minimum (each block of w starts keeps its minima
// from the left and from the right, so every window's minimum is one
// comparison), one slice of the file at a time.
#include "engine/collection_anchors.h"

#include <algorithm>
#include <cstring>

namespace zentor {

namespace {

// The base of the pieces' polynomial fingerprints: odd, its bits irregular.
// Of three bases tried on text (bench/results.md), this one let the fewest
// pieces common to thousands of files be a window's least, which makes
// those files needless candidates.
constexpr std::uint64_t kPieceBase = 0x9E3779B97F4A7C15ull;

// Rolling chains per slice: each waits on its own multiply only, so four
// keep the multiplier busy.
constexpr std::uint64_t kChains = 4;

// The anchor of a window whose least fingerprint is h: its bits spread over
// the whole word, the low half kept. Windows choose by the fingerprint, whose
// high bits depend on every byte of the piece; the anchor is spread evenly
// over 32 bits whatever the minima are, so anchors of unrelated pieces
// rarely meet. Only chosen fingerprints are spread, not every piece's.
inline std::uint32_t AnchorOf(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return static_cast<std::uint32_t>(h ^ (h >> 33));
}

// Blocks of w starts per slice: enough to make the slices' overlap small,
// few enough to keep two arrays of 8 bytes per start in the cache's reach.
std::uint64_t BlocksPerSlice(std::uint32_t w) {
  const std::uint64_t nStarts = std::uint64_t{1} << 14;
  return std::max<std::uint64_t>(1, nStarts / w);
}

// Each block of w values' minima from its right end, two blocks at a time.
void BlockMinimaFromRight(const std::uint64_t* values, std::uint64_t n, std::uint32_t w,
                          std::uint64_t* fromRight) {
  std::uint64_t b = 0;
  for (; b + 2 * w <= n; b += 2 * w) {
    std::uint64_t m0 = values[b + w - 1];
    std::uint64_t m1 = values[b + 2 * w - 1];
    for (std::uint64_t j = w; j-- > 0;) {
      fromRight[b + j] = m0 = std::min(m0, values[b + j]);
      fromRight[b + w + j] = m1 = std::min(m1, values[b + w + j]);
    }
  }
  for (; b < n; b += w) {
    const std::uint64_t e = std::min<std::uint64_t>(b + w, n);
    std::uint64_t m = values[e - 1];
    for (std::uint64_t i = e; i-- > b;) fromRight[i] = m = std::min(m, values[i]);
  }
}

// The minima of a run of windows where they change. Window i covers starts
// i .. i + w - 1: the right part of its block (fromRight) and the left part
// of the next, whose minimum grows as i moves on. Each minimum is written and
// counted only when it differs from the one before, without a branch.
struct MinimaWalk {
  const std::uint64_t* values;
  const std::uint64_t* fromRight;
  std::uint32_t w;
  std::uint64_t* minima;
  std::uint64_t nKept;
  std::uint64_t nLast;

  void Step(std::uint64_t i, std::uint64_t& nLeft) {
    nLeft = std::min(nLeft, values[i + w - 1]);
    const std::uint64_t m = std::min(fromRight[i], nLeft);
    minima[nKept] = m;
    nKept += m != nLast ? 1 : 0;
    nLast = m;
  }
  // Windows nFrom .. nTo - 1, nFrom at the start of a block.
  void Windows(std::uint64_t nFrom, std::uint64_t nTo) {
    for (std::uint64_t b = nFrom; b < nTo; b += w) {
      const std::uint64_t e = std::min<std::uint64_t>(b + w, nTo);
      std::uint64_t nLeft = values[b + w - 1];
      for (std::uint64_t i = b; i < e; ++i) Step(i, nLeft);
    }
  }
  // The whole block at b and, beside it, the first nOther windows of the
  // block at bOther for the other walk.
  void Windows2(std::uint64_t b, MinimaWalk& other, std::uint64_t bOther, std::uint64_t nOther) {
    std::uint64_t nLeft = values[b + w - 1];
    std::uint64_t nOtherLeft = values[bOther + w - 1];
    std::uint64_t j = 0;
    for (; j < nOther; ++j) {
      Step(b + j, nLeft);
      other.Step(bOther + j, nOtherLeft);
    }
    for (; j < w; ++j) Step(b + j, nLeft);
  }
};

inline std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline std::uint64_t RotateLeft(std::uint64_t v, int nBits) {
  return (v << nBits) | (v >> (64 - nBits));
}

}  // namespace

// Sorts the values and keeps each once: by their digits for many values (a
// large file's anchors), by comparisons for few.
void CAnchorSampler::SortUnique(std::vector<std::uint32_t>& values) {
  if (values.size() < 4096) {
    std::sort(values.begin(), values.end());
  } else {
    constexpr unsigned kDigitBits = 11;
    constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
    std::vector<std::uint32_t>& other = m_sorted;
    other.resize(values.size());
    for (unsigned nShift = 0; nShift < 32; nShift += kDigitBits) {
      std::size_t counts[kDigits + 1] = {};
      for (const std::uint32_t v : values) ++counts[((v >> nShift) & (kDigits - 1)) + 1];
      for (std::size_t d = 1; d <= kDigits; ++d) counts[d] += counts[d - 1];
      for (const std::uint32_t v : values) other[counts[(v >> nShift) & (kDigits - 1)]++] = v;
      values.swap(other);
    }
  }
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

std::uint32_t AnchorPieceLength(std::uint32_t nWindow) {
  return std::max<std::uint32_t>(8, nWindow / 2);
}

void CollectAnchors(const std::uint8_t* pBytes, std::uint64_t nLength, std::uint32_t nWindow,
                    std::uint32_t nPiece, std::vector<std::uint32_t>& anchors) {
  CAnchorSampler sampler;
  sampler.Collect(pBytes, nLength, nWindow, nPiece, anchors);
}

void CAnchorSampler::Collect(const std::uint8_t* pBytes, std::uint64_t nLength,
                             std::uint32_t nWindow, std::uint32_t nPiece,
                             std::vector<std::uint32_t>& anchors) {
  CollectInOrder(pBytes, nLength, nWindow, nPiece, anchors);
  SortUnique(anchors);
}

// The fingerprints of the nPieces pieces starting at p, in values: the slice
// cut in kChains parts, each rolled by its own chain.
void CAnchorSampler::Fingerprint(const std::uint8_t* p, std::uint64_t nPieces, std::uint32_t nPiece,
                                 std::uint64_t* values) const {
  const std::uint64_t* out = m_outTerm;
  const std::uint64_t nPart = nPieces / kChains;
  std::uint64_t h[kChains] = {};
  for (std::uint64_t c = 0; c < kChains; ++c) {
    const std::uint8_t* q = p + c * nPart;
    for (std::uint32_t i = 0; i < nPiece; ++i) h[c] = h[c] * kPieceBase + q[i];
    values[c * nPart] = h[c];
  }
  for (std::uint64_t i = 1; i < nPart; ++i) {
    for (std::uint64_t c = 0; c < kChains; ++c) {
      const std::uint64_t s = c * nPart + i;
      h[c] = h[c] * kPieceBase + p[s + nPiece - 1] - out[p[s - 1]];
      values[s] = h[c];
    }
  }
  // The last chain rolls on over the starts the parts leave.
  std::uint64_t g = h[kChains - 1];
  std::uint64_t s = kChains * nPart;
  if (nPart == 0) {
    g = 0;
    for (std::uint32_t i = 0; i < nPiece; ++i) g = g * kPieceBase + p[i];
    values[0] = g;
    s = 1;
  }
  for (; s < nPieces; ++s) {
    g = g * kPieceBase + p[s + nPiece - 1] - out[p[s - 1]];
    values[s] = g;
  }
}

void CAnchorSampler::CollectInOrder(const std::uint8_t* pBytes, std::uint64_t nLength,
                                    std::uint32_t nWindow, std::uint32_t nPiece,
                                    std::vector<std::uint32_t>& anchors) {
  anchors.clear();
  if (nPiece == 0 || nPiece > nWindow || nLength < nWindow) return;
  const std::uint32_t w = nWindow - nPiece + 1;  // piece starts per window
  const std::uint64_t nWindows = nLength - nWindow + 1;
  if (m_nOutPiece != nPiece) {
    // A byte leaving a piece of nPiece bytes takes byte * base^nPiece with it.
    std::uint64_t nOutFactor = 1;
    for (std::uint32_t i = 0; i < nPiece; ++i) nOutFactor *= kPieceBase;
    for (std::uint64_t b = 0; b < 256; ++b) m_outTerm[b] = b * nOutFactor;
    m_nOutPiece = nPiece;
  }

  const std::uint64_t nBlocks = BlocksPerSlice(w);
  // A slice's windows start in nBlocks blocks; their pieces reach one block
  // further.
  const std::uint64_t nSliceStarts =
      std::min<std::uint64_t>((nBlocks + 1) * w, nLength - nPiece + 1);
  if (m_values.size() < nSliceStarts) {
    m_values.resize(nSliceStarts);
    m_fromRight.resize(nSliceStarts);
    m_minima.resize(nSliceStarts + 1);
  }
  std::uint64_t* values = m_values.data();
  std::uint64_t* fromRight = m_fromRight.data();
  std::uint64_t* minima = m_minima.data();  // of a slice's windows, where they change
  std::uint64_t nLast = 0;                  // the minimum of the window before
  bool bAny = false;
  for (std::uint64_t nFirst = 0; nFirst < nWindows; nFirst += nBlocks * w) {
    const std::uint64_t nWindowsHere = std::min<std::uint64_t>(nBlocks * w, nWindows - nFirst);
    // Pieces start at nFirst .. nFirst + nWindowsHere + w - 2.
    const std::uint64_t nPieces = nWindowsHere + w - 1;
    Fingerprint(pBytes + nFirst, nPieces, nPiece, values);
    BlockMinimaFromRight(values, nPieces, w, fromRight);
    // A window's minimum is kept when it differs from the one before. The
    // slice's blocks of windows are walked as two halves side by side (two
    // chains of comparisons); the second half's first minimum is dropped
    // afterwards if the first half ended with it.
    if (!bAny) nLast = ~fromRight[0];  // window 0 is block 0
    bAny = true;
    const std::uint64_t nBlocksHere = (nWindowsHere + w - 1) / w;
    const std::uint64_t nSecond = nBlocksHere / 2 * w;  // the second half's first window
    MinimaWalk first{values, fromRight, w, minima, 0, nLast};
    if (nSecond == 0) {
      first.Windows(0, nWindowsHere);
    } else {
      MinimaWalk second{values, fromRight, w, minima + nSecond, 0, ~fromRight[nSecond]};
      for (std::uint64_t b = 0; b < nSecond; b += w) {
        first.Windows2(b, second, nSecond + b,
                       std::min<std::uint64_t>(w, nWindowsHere - nSecond - b));
      }
      second.Windows(2 * nSecond, nWindowsHere);
      const std::uint64_t nSkip = second.nKept > 0 && second.minima[0] == first.nLast ? 1 : 0;
      std::copy(second.minima + nSkip, second.minima + second.nKept, minima + first.nKept);
      first.nKept += second.nKept - nSkip;
      first.nLast = second.nLast;
    }
    nLast = first.nLast;
    for (std::uint64_t i = 0; i < first.nKept; ++i) anchors.push_back(AnchorOf(minima[i]));
  }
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
