// Anchoring a file's windows in one pass: the periodic k-mers, a sliding
// minimum over the k-mers' fingerprints, the groups of windows with one
// anchor and their keys, written one after another as pieces; then the pieces
// are ordered by key and those with the same key, range and bytes become one
// class with its chains.
#include "engine/window_anchors.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "engine/window_fingerprint.h"

namespace zentor {

namespace {

constexpr std::uint32_t kPieceLength = 16;   // k
constexpr std::uint32_t kLongestPeriod = 8;  // k-mers with a period up to this are passed over

// Keys of the three kinds differ in their top bits as well as in their bytes.
constexpr std::uint64_t kAfterTag = 0x5A17A5C3E1B2D4F6ull;
constexpr std::uint64_t kBeforeTag = 0xC3A5E1F6B2D45A17ull;
constexpr std::uint64_t kPeriodicTag = 0x96E1C3A5F6B2D417ull;

// The window's shape: k, the k-mers per window w = n - k + 1, and the middle
// H: r below H keys by the n - H + 1 bytes from the anchor, r at or above H by
// the H + k bytes from H before the anchor.
struct Shape {
  std::uint32_t n, k, w, nMiddle, nLongestPeriod;
  explicit Shape(std::uint32_t nWindow)
      : n(nWindow),
        k(std::min(kPieceLength, std::max(nWindow / 2, std::uint32_t{1}))),
        w(nWindow - k + 1),
        nMiddle((w + 1) / 2),
        nLongestPeriod(std::min(kLongestPeriod, k / 2)) {}
};

std::uint64_t Load8(const std::uint8_t* p) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, 8);
  return w;
}

// Whether the k-mer at p has a period of at most nLongestPeriod: for a period
// q its first k - q bytes equal the k - q bytes q further on. For the usual k
// of 16, with 8 bytes to spare after the k-mer, the test is two 8-byte
// comparisons per period (bytes 0 to 7 against q to q + 7, and 8 - q to
// 15 - q against 8 to 15), which cover the k - q bytes together; a k-mer that
// fails the first of them for every period, as nearly all do, is decided at
// once.
bool IsPeriodicPiece(const std::uint8_t* x, std::uint32_t p, std::uint32_t nLength,
                     const Shape& shape) {
  if (shape.k == 16 && shape.nLongestPeriod == 8 && p + 24 <= nLength) {
    const std::uint64_t w = Load8(x + p);
    bool bAny = false;
    for (std::uint32_t q = 1; q <= 8; ++q) bAny |= w == Load8(x + p + q);
    if (!bAny) return false;
    for (std::uint32_t q = 1; q <= 8; ++q) {
      if (w == Load8(x + p + q) && Load8(x + p + 8 - q) == Load8(x + p + 8)) return true;
    }
    return false;
  }
  for (std::uint32_t q = 1; q <= shape.nLongestPeriod; ++q) {
    std::uint32_t i = p;
    while (i < p + shape.k - q && x[i] == x[i + q]) ++i;
    if (i == p + shape.k - q) return true;
  }
  return false;
}

// A fingerprint of any number of bytes, 8 at a time: the groups' keys and the
// spans of repeated pieces. Equal bytes give equal fingerprints.
std::uint64_t SpanPrint(const std::uint8_t* p, std::uint32_t nLength) {
  constexpr std::uint64_t kFactor = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = (nLength + 1ull) * 0xD6E8FEB86659FD93ull;
  std::uint32_t i = 0;
  for (; i + 8 <= nLength; i += 8) h = std::rotl((h ^ Load8(p + i)) * kFactor, 29);
  if (i < nLength) {
    std::uint64_t nTail = 0;
    std::memcpy(&nTail, p + i, nLength - i);
    h = std::rotl((h ^ nTail) * kFactor, 29);
  }
  return h;
}

// A piece of a class as the walk finds it: windows anchor - r, r from nLow to
// nHigh, at anchors nAnchor to the last anchor, held in nChains until the
// pieces become classes, consecutive ones at most n apart (a group has one
// anchor; a run of equal periodic windows has many). Pieces are written where
// the classes will be, so that making the classes takes no more memory.
using Piece = AnchorClass;

// The windows of one stretch of a file, walked in order: the anchor of each,
// and the pieces of the groups of windows that share one.
class CAnchorWalk {
 public:
  CAnchorWalk(const std::uint8_t* x, const Shape& shape, LargeVector<Piece>& pieces)
      : m_x(x), m_shape(shape), m_pieces(pieces), m_window(shape.n) {}

  void Window(std::uint32_t s, std::uint32_t nAnchor, bool bPeriodic) {
    if (!bPeriodic) {
      if (m_bGroup && nAnchor == m_nAnchor) {
        m_nLastStart = s;
        return;
      }
      CloseGroup();
      m_bGroup = true;
      m_nAnchor = nAnchor;
      m_nFirstStart = m_nLastStart = s;
      return;
    }
    CloseGroup();
    PeriodicWindow(s);
  }

  void CloseGroup() {
    if (!m_bGroup) return;
    m_bGroup = false;
    const std::uint32_t m = m_nAnchor, nLow = m - m_nLastStart, nHigh = m - m_nFirstStart;
    const std::uint32_t nMiddle = m_shape.nMiddle;
    if (nLow < nMiddle) {
      const std::uint32_t nLength = m_shape.n - nMiddle + 1;
      AddPiece(MixFingerprint(SpanPrint(m_x + m, nLength)) ^ kAfterTag, m, m, nLow,
               std::min(nHigh, nMiddle - 1));
    }
    if (nHigh >= nMiddle) {
      const std::uint32_t nLength = nMiddle + m_shape.k;
      AddPiece(MixFingerprint(SpanPrint(m_x + m - nMiddle, nLength)) ^ kBeforeTag, m, m,
               std::max(nLow, nMiddle), nHigh);
    }
  }

 private:
  void AddPiece(std::uint64_t nKey, std::uint32_t nAnchor, std::uint32_t nLast, std::uint32_t nLow,
                std::uint32_t nHigh) {
    m_pieces.push_back({nKey, nAnchor, static_cast<std::uint16_t>(nLow),
                        static_cast<std::uint16_t>(nHigh), nLast});
  }

  // A periodic window is its own class. When the window q bytes before (q up
  // to kRecent, and at most n) was periodic too and the n bytes of this window
  // each equal the byte q before them, the two windows hold the same bytes:
  // this one extends that one's piece, so runs cost a step a window and no
  // memory. Otherwise it starts a piece keyed by all its bytes.
  void PeriodicWindow(std::uint32_t s) {
    CountRepeats(s + m_shape.n - 1);
    for (std::uint32_t q = 1; q <= kRecent && q <= s && q <= m_shape.n; ++q) {
      const Recent& recent = m_recent[(s - q) % kRecent];
      if (recent.bSet && recent.nStart == s - q && m_anRepeats[q - 1] >= m_shape.n) {
        m_pieces[recent.nPiece].nChains = s;
        m_recent[s % kRecent] = {true, s, recent.nPiece};
        return;
      }
    }
    // The fingerprint of this window, rolled from the last periodic window's
    // when that was the one just before.
    if (m_bPrint && m_nPrintStart + 1 == s) {
      m_nPrint = m_window.Roll(m_nPrint, m_x[s - 1], m_x[s - 1 + m_shape.n]);
    } else {
      m_nPrint = m_window.Of(m_x + s, m_shape.n);
    }
    m_bPrint = true;
    m_nPrintStart = s;
    m_recent[s % kRecent] = {true, s, static_cast<std::uint32_t>(m_pieces.size())};
    AddPiece(MixFingerprint(m_nPrint) ^ kPeriodicTag, s, s, 0, 0);
  }

  // For each q up to kRecent, how many bytes up to byte i each equal the byte
  // q before them, counted from no further back than the window that ends at
  // i (only whole windows are asked about); bytes are counted in order, each
  // at most once.
  void CountRepeats(std::uint32_t i) {
    if (m_nCounted + m_shape.n <= i) {
      m_nCounted = i + 1 - m_shape.n;
      std::fill(m_anRepeats, m_anRepeats + kRecent, 0u);
    }
    for (; m_nCounted <= i; ++m_nCounted) {
      const std::uint32_t j = m_nCounted;
      for (std::uint32_t q = 1; q <= kRecent; ++q) {
        m_anRepeats[q - 1] = j >= q && m_x[j] == m_x[j - q] ? m_anRepeats[q - 1] + 1 : 0;
      }
    }
  }

  const std::uint8_t* m_x;
  const Shape& m_shape;
  LargeVector<Piece>& m_pieces;
  CWindowFingerprint m_window;
  bool m_bGroup = false;
  std::uint32_t m_nAnchor = 0, m_nFirstStart = 0, m_nLastStart = 0;
  // The last kRecent periodic windows' pieces, by start modulo kRecent.
  static constexpr std::uint32_t kRecent = kLongestPeriod;
  struct Recent {
    bool bSet;
    std::uint32_t nStart;
    std::uint32_t nPiece;
  };
  Recent m_recent[kRecent] = {};
  std::uint32_t m_anRepeats[kRecent] = {};
  std::uint32_t m_nCounted = 0;  // bytes counted into m_anRepeats
  bool m_bPrint = false;         // m_nPrint holds the fingerprint of the window at m_nPrintStart
  std::uint32_t m_nPrintStart = 0;
  std::uint64_t m_nPrint = 0;
};

// The rank of each k-mer, packed with its offset: the top 32 bits of its
// mixed fingerprint (all ones for a passed-over k-mer, at most one less for
// the others) above the offset, so that the least packed value of a window is
// its anchor: the k-mer of least rank, the leftmost of equals.
constexpr std::uint64_t kPassedOver = 0xFFFFFFFFull << 32;

// The least packed rank over the w k-mers of each window starting from nFirst
// to nEnd (excluded), by blocks of w k-mers: a window spans the end of one
// block, whose minima from each k-mer to the block's end are kept, and the
// start of the next, whose minimum grows k-mer by k-mer. No step depends on
// how the ranks compare, so the walk has few branches to mispredict.
void WalkWindows(const std::uint8_t* x, std::uint32_t nLength, const Shape& shape,
                 std::uint32_t nFirst, std::uint32_t nEnd, CAnchorWalk& walk,
                 std::vector<std::uint64_t>& anRanks, std::vector<std::uint64_t>& anSuffix) {
  const CWindowFingerprint piece(shape.k);
  const std::uint32_t w = shape.w;
  anRanks.assign(w, 0);
  // The previous block's minima from each k-mer on; one more, never least,
  // for the window that is exactly the current block.
  anSuffix.assign(std::size_t{w} + 1, ~std::uint64_t{0});
  std::uint64_t nPiecePrint = piece.Of(x + nFirst, shape.k);
  const std::uint32_t nEndPiece = nEnd - 1 + w;  // one past the last window's last k-mer
  for (std::uint32_t nBlock = nFirst; nBlock < nEndPiece; nBlock += w) {
    const std::uint32_t nCount = std::min(w, nEndPiece - nBlock);
    for (std::uint32_t i = 0; i < nCount; ++i) {
      const std::uint32_t p = nBlock + i;
      std::uint64_t nRank = kPassedOver;
      if (!IsPeriodicPiece(x, p, nLength, shape)) {
        nRank = std::min(MixFingerprint(nPiecePrint) >> 32, std::uint64_t{0xFFFFFFFEu}) << 32;
      }
      anRanks[i] = nRank | p;
      if (p + 1 < nEndPiece) nPiecePrint = piece.Roll(nPiecePrint, x[p], x[p + shape.k]);
    }
    std::uint64_t nPrefix = ~std::uint64_t{0};
    // The window ending at k-mer nBlock + i starts at nBlock + i + 1 - w.
    const std::uint32_t nSkip = nBlock == nFirst ? w - 1 : 0;
    for (std::uint32_t i = 0; i < nCount; ++i) {
      nPrefix = std::min(nPrefix, anRanks[i]);
      if (i < nSkip) continue;
      const std::uint64_t nLeast = std::min(anSuffix[i + 1], nPrefix);
      walk.Window(nBlock + i + 1 - w, static_cast<std::uint32_t>(nLeast),
                  (nLeast & kPassedOver) == kPassedOver);
    }
    if (nCount < w) break;
    std::uint64_t nSuffix = ~std::uint64_t{0};
    for (std::uint32_t i = w; i-- > 0;) {
      nSuffix = std::min(nSuffix, anRanks[i]);
      anSuffix[i] = nSuffix;
    }
  }
  walk.CloseGroup();
}

// Orders pieces by their keys' top 32 bits, keeping the order of equals: by
// two passes over 16-bit digits when there are many, else by merging.
void OrderByKey(LargeVector<Piece>& pieces, LargeVector<Piece>& scratch) {
  const auto byTop = [](const Piece& a, const Piece& b) { return (a.nKey >> 32) < (b.nKey >> 32); };
  if (pieces.size() < 16384) {
    std::stable_sort(pieces.begin(), pieces.end(), byTop);
    return;
  }
  scratch.resize(pieces.size());
  std::vector<std::uint32_t> anCount(65536);
  for (const std::uint32_t nShift : {32u, 48u}) {
    std::fill(anCount.begin(), anCount.end(), 0u);
    for (const Piece& p : pieces) ++anCount[(p.nKey >> nShift) & 0xFFFF];
    std::uint32_t nSum = 0;
    for (std::uint32_t& nCount : anCount) {
      const std::uint32_t nHere = nCount;
      nCount = nSum;
      nSum += nHere;
    }
    for (const Piece& p : pieces) scratch[anCount[(p.nKey >> nShift) & 0xFFFF]++] = p;
    pieces.swap(scratch);
  }
}

// Makes classes of the pieces with the same key, range and bytes, each with
// its chains of anchors. The classes are written over the pieces, never past
// the piece being read.
class CClassMaker {
 public:
  CClassMaker(const std::uint8_t* x, const Shape& shape, FileAnchors& anchors)
      : m_x(x), m_shape(shape), m_anchors(anchors) {}

  // The pieces are the classes' vector of the anchors.
  void Make(LargeVector<Piece>& scratch) {
    LargeVector<Piece>& pieces = m_anchors.classes;
    OrderByKey(pieces, scratch);
    for (std::size_t i = 0; i < pieces.size();) {
      std::size_t j = i + 1;
      while (j < pieces.size() && (pieces[j].nKey >> 32) == (pieces[i].nKey >> 32)) ++j;
      if (j == i + 1) {
        const Piece one = pieces[i];
        AddClass(&one, 1);
      } else {
        m_members.assign(pieces.begin() + static_cast<std::ptrdiff_t>(i),
                         pieces.begin() + static_cast<std::ptrdiff_t>(j));
        Split(j - i);
      }
      i = j;
    }
    pieces.resize(m_nClasses);
    // The classes stay in memory until the index is made: no room to spare.
    if (pieces.capacity() > pieces.size() + pieces.size() / 8) pieces.shrink_to_fit();
    m_anchors.chains.shrink_to_fit();
  }

 private:
  bool SameClass(const Piece& a, const Piece& b) const {
    if (a.nKey != b.nKey || a.nLow != b.nLow || a.nHigh != b.nHigh) return false;
    return std::memcmp(m_x + a.nAnchor - a.nHigh, m_x + b.nAnchor - b.nHigh,
                       m_shape.n + a.nHigh - a.nLow) == 0;
  }

  // The pieces in m_members, under one key prefix, in the order the walk
  // found them: a few are told apart pair by pair; many (a piece repeated
  // through the file, or one piece in many contexts) by the fingerprints of
  // their bytes, then confirmed.
  void Split(std::size_t nCount) {
    const std::vector<Piece>& pieces = m_members;
    if (nCount <= 16) {
      std::uint8_t abClass[16];
      for (std::size_t i = 0; i < nCount; ++i) {
        abClass[i] = static_cast<std::uint8_t>(i);
        for (std::size_t j = 0; j < i; ++j) {
          if (abClass[j] == j && SameClass(pieces[j], pieces[i])) {
            abClass[i] = static_cast<std::uint8_t>(j);
            break;
          }
        }
      }
      for (std::size_t i = 0; i < nCount; ++i) {
        if (abClass[i] != i) continue;
        m_class.clear();
        for (std::size_t j = i; j < nCount; ++j) {
          if (abClass[j] == i) m_class.push_back(pieces[j]);
        }
        AddClass(m_class.data(), m_class.size());
      }
      return;
    }
    m_prints.clear();
    for (std::size_t i = 0; i < nCount; ++i) {
      const Piece& p = pieces[i];
      const std::uint64_t nPrint =
          SpanPrint(m_x + p.nAnchor - p.nHigh, m_shape.n + p.nHigh - p.nLow);
      m_prints.push_back({nPrint, static_cast<std::uint32_t>(i)});
    }
    const auto byClass = [&pieces](const Print& a, const Print& b) {
      const Piece& x = pieces[a.nIndex];
      const Piece& y = pieces[b.nIndex];
      if (x.nKey != y.nKey) return x.nKey < y.nKey;
      if (x.nLow != y.nLow) return x.nLow < y.nLow;
      if (x.nHigh != y.nHigh) return x.nHigh < y.nHigh;
      if (a.nPrint != b.nPrint) return a.nPrint < b.nPrint;
      return a.nIndex < b.nIndex;
    };
    std::sort(m_prints.begin(), m_prints.end(), byClass);
    for (std::size_t i = 0; i < nCount;) {
      const Piece& first = pieces[m_prints[i].nIndex];
      m_class.clear();
      m_class.push_back(first);
      std::size_t j = i + 1;
      while (j < nCount && m_prints[j].nPrint == m_prints[i].nPrint &&
             SameClass(first, pieces[m_prints[j].nIndex])) {
        m_class.push_back(pieces[m_prints[j].nIndex]);
        ++j;
      }
      AddClass(m_class.data(), m_class.size());
      i = j;
    }
  }

  // One class from its pieces, by ascending anchor: one that occurs once is
  // kSingle; else its chains, pieces at most n apart joined.
  void AddClass(const Piece* pPieces, std::size_t nCount) {
    AnchorClass c = pPieces[0];
    c.nChains = kSingle;
    if (nCount > 1 || pPieces[0].nChains != pPieces[0].nAnchor) {
      std::vector<AnchorChain>& chains = m_anchors.chains;
      const std::size_t nHeader = chains.size();
      c.nChains = static_cast<std::uint32_t>(nHeader);
      chains.push_back({0, 0});
      for (std::size_t i = 0; i < nCount; ++i) {
        const Piece& p = pPieces[i];
        if (chains.size() > nHeader + 1 && p.nAnchor - chains.back().nLast <= m_shape.n) {
          chains.back().nLast = p.nChains;
        } else {
          chains.push_back({p.nAnchor, p.nChains});
          ++chains[nHeader].nFirst;
        }
      }
    }
    m_anchors.classes[m_nClasses++] = c;
  }

  struct Print {
    std::uint64_t nPrint;
    std::uint32_t nIndex;
  };
  const std::uint8_t* m_x;
  const Shape& m_shape;
  FileAnchors& m_anchors;
  std::size_t m_nClasses = 0;
  std::vector<Piece> m_members, m_class;
  std::vector<Print> m_prints;
};

}  // namespace

bool ComputeWindowAnchors(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                          std::uint32_t nFirstStart, std::uint32_t nEndStart, FileAnchors& anchors,
                          AnchorRoom* pRoom) {
  anchors.classes.clear();
  anchors.chains.clear();
  if (nWindow == 0 || nLength < nWindow) return true;
  nEndStart = std::min(nEndStart, nLength - nWindow + 1);
  if (nFirstStart >= nEndStart) return true;
  const Shape shape(nWindow);
  AnchorRoom ownRoom;
  AnchorRoom& room = pRoom != nullptr ? *pRoom : ownRoom;
  try {
    // About two groups a window of k-mers, each one or two pieces.
    anchors.classes.reserve((std::size_t{nEndStart} - nFirstStart) / (shape.w / 2 + 1) + 16);
    CAnchorWalk walk(pBytes, shape, anchors.classes);
    WalkWindows(pBytes, nLength, shape, nFirstStart, nEndStart, walk, room.anRanks, room.anSuffix);
    CClassMaker maker(pBytes, shape, anchors);
    maker.Make(room.scratch);
  } catch (const std::bad_alloc&) {
    anchors.classes.clear();
    anchors.chains.clear();
    return false;
  }
  return true;
}

bool ComputeFileAnchors(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                        FileAnchors& anchors, AnchorRoom* pRoom) {
  return ComputeWindowAnchors(pBytes, nLength, nWindow, 0, nLength, anchors, pRoom);
}

}  // namespace zentor
