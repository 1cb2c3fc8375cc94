// Anchoring a file's windows: the periodic k-mers, a sliding minimum over the
// k-mers' fingerprints, the groups of windows with one anchor, their keys, and
// the classes with their chains.
#include "engine/window_anchors.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/window_fingerprint.h"

namespace zentor {

namespace {

constexpr std::uint32_t kPieceLength = 16;   // k
constexpr std::uint32_t kLongestPeriod = 8;  // k-mers with a period up to this are passed over
constexpr std::uint64_t kNoPiece = ~std::uint64_t{0};  // the rank of a passed-over k-mer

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

// Marks each k-mer that has a period of at most nLongestPeriod: for a period q
// its first k - q bytes equal the k - q bytes q further on. For the usual k of
// 16 the test is two 8-byte comparisons per period (bytes 0 to 7 against q to
// q + 7, and 8 - q to 15 - q against 8 to 15), which cover the k - q bytes
// together; a k-mer that fails the first of them for every period, as nearly
// all do, is decided at once.
void MarkPeriodicPieces(const std::uint8_t* x, std::uint32_t nLength, const Shape& shape,
                        std::vector<std::uint8_t>& abPeriodic) {
  const std::uint32_t nPieces = nLength - shape.k + 1;
  abPeriodic.assign(nPieces, 0);
  const auto load = [x](std::uint32_t i) {
    std::uint64_t w = 0;
    std::memcpy(&w, x + i, 8);
    return w;
  };
  std::uint32_t nFast = 0;  // pieces [0, nFast) are tested by words
  if (shape.k == 16 && shape.nLongestPeriod == 8 && nLength >= 24) nFast = nLength - 23;
  for (std::uint32_t p = 0; p < nFast; ++p) {
    const std::uint64_t w = load(p);
    bool bAny = false;
    for (std::uint32_t q = 1; q <= 8; ++q) bAny |= w == load(p + q);
    if (!bAny) continue;
    for (std::uint32_t q = 1; q <= 8; ++q) {
      if (w == load(p + q) && load(p + 8 - q) == load(p + 8)) {
        abPeriodic[p] = 1;
        break;
      }
    }
  }
  // The last pieces, and every piece of another shape, byte by byte.
  for (std::uint32_t p = nFast; p < nPieces; ++p) {
    for (std::uint32_t q = 1; q <= shape.nLongestPeriod && !abPeriodic[p]; ++q) {
      std::uint32_t i = p;
      while (i < p + shape.k - q && x[i] == x[i + q]) ++i;
      if (i == p + shape.k - q) abPeriodic[p] = 1;
    }
  }
}

// The classes of one file as they are found, with a table that finds a class
// by its key, range and bytes.
class CClassBuilder {
 public:
  CClassBuilder(const std::uint8_t* x, const Shape& shape, FileAnchors& anchors)
      : m_x(x), m_shape(shape), m_anchors(anchors) {}

  bool Reserve(std::uint32_t nWindows) {
    std::size_t nSize = 64;
    while (nSize < std::size_t{nWindows} / 8 + 64) nSize *= 2;
    try {
      m_slots.assign(nSize, kEmpty);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  // An occurrence of windows anchor - r, r from nLow to nHigh, under nKey.
  // The table is keyed by the fingerprint of the occurrence's bytes as well,
  // so that many classes under one key (one piece of text in many contexts)
  // do not crowd one slot.
  // Gives the class.
  std::uint32_t Add(std::uint64_t nKey, std::uint32_t nAnchor, std::uint32_t nLow,
                    std::uint32_t nHigh) {
    if (m_anchors.classes.size() * 2 >= m_slots.size()) Grow();
    const std::uint32_t nSpan = m_shape.n + nHigh - nLow;
    const std::uint8_t* pSpan = m_x + nAnchor - nHigh;
    const std::uint64_t nPrint =
        MixFingerprint(m_span.Of(pSpan, nSpan) ^ nKey ^ (std::uint64_t{nLow} << 40) ^ nHigh);
    std::size_t i = static_cast<std::size_t>(nPrint) & (m_slots.size() - 1);
    for (;; i = (i + 1) & (m_slots.size() - 1)) {
      const std::uint32_t nClass = m_slots[i];
      if (nClass == kEmpty) break;
      const AnchorClass& c = m_anchors.classes[nClass];
      if (m_anPrints[nClass] == nPrint && c.nKey == nKey && c.nLow == nLow && c.nHigh == nHigh &&
          std::memcmp(m_x + c.nAnchor - nHigh, pSpan, nSpan) == 0) {
        m_occurrences.push_back({nClass, nAnchor});
        return nClass;
      }
    }
    const auto nClass = static_cast<std::uint32_t>(m_anchors.classes.size());
    AnchorClass c;
    c.nKey = nKey;
    c.nAnchor = nAnchor;
    c.nLow = static_cast<std::uint16_t>(nLow);
    c.nHigh = static_cast<std::uint16_t>(nHigh);
    c.nChains = kSingle;
    m_anchors.classes.push_back(c);
    m_anPrints.push_back(nPrint);
    m_slots[i] = nClass;
    m_occurrences.push_back({nClass, nAnchor});
    return nClass;
  }

  // Another occurrence, at nAnchor, of class nClass, whose bytes the caller
  // has checked.
  void AddOccurrence(std::uint32_t nClass, std::uint32_t nAnchor) {
    m_occurrences.push_back({nClass, nAnchor});
  }

  // Groups each class's occurrences (in ascending anchors, as they came) into
  // chains; a class seen once keeps kSingle.
  void MakeChains() {
    const std::size_t nClasses = m_anchors.classes.size();
    std::vector<std::uint32_t> anStart(nClasses + 1, 0);
    for (const Occurrence& o : m_occurrences) ++anStart[o.nClass + 1];
    for (std::size_t c = 0; c < nClasses; ++c) anStart[c + 1] += anStart[c];
    std::vector<std::uint32_t> anAnchors(m_occurrences.size());
    {
      std::vector<std::uint32_t> anNext(anStart.begin(), anStart.end() - 1);
      for (const Occurrence& o : m_occurrences) anAnchors[anNext[o.nClass]++] = o.nAnchor;
    }
    std::vector<Occurrence>().swap(m_occurrences);
    std::vector<std::uint64_t>().swap(m_anPrints);
    for (std::size_t c = 0; c < nClasses; ++c) {
      if (anStart[c + 1] - anStart[c] < 2) continue;
      const std::size_t nHeader = m_anchors.chains.size();
      m_anchors.classes[c].nChains = static_cast<std::uint32_t>(nHeader);
      m_anchors.chains.push_back({0, 0});
      for (std::uint32_t i = anStart[c]; i < anStart[c + 1]; ++i) {
        AnchorChain& last = m_anchors.chains.back();
        if (m_anchors.chains.size() > nHeader + 1 && anAnchors[i] - last.nLast <= m_shape.n) {
          last.nLast = anAnchors[i];
        } else {
          m_anchors.chains.push_back({anAnchors[i], anAnchors[i]});
          ++m_anchors.chains[nHeader].nFirst;
        }
      }
    }
  }

 private:
  struct Occurrence {
    std::uint32_t nClass;
    std::uint32_t nAnchor;
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

  void Grow() {
    std::vector<std::uint32_t> slots(m_slots.size() * 2, kEmpty);
    m_slots.swap(slots);
    for (std::uint32_t c = 0; c < m_anchors.classes.size(); ++c) {
      std::size_t i = static_cast<std::size_t>(m_anPrints[c]) & (m_slots.size() - 1);
      while (m_slots[i] != kEmpty) i = (i + 1) & (m_slots.size() - 1);
      m_slots[i] = c;
    }
  }

  const std::uint8_t* m_x;
  const Shape& m_shape;
  FileAnchors& m_anchors;
  CWindowFingerprint m_span{1};  // only its Of, for spans of any length
  std::vector<std::uint32_t> m_slots;
  std::vector<std::uint64_t> m_anPrints;  // each class's table fingerprint
  std::vector<Occurrence> m_occurrences;
};

// The windows of one file, walked in order: the anchor of each, and the
// groups of windows that share one, handed to the class builder.
class CAnchorWalk {
 public:
  CAnchorWalk(const std::uint8_t* x, const Shape& shape, CClassBuilder& builder)
      : m_x(x),
        m_shape(shape),
        m_builder(builder),
        m_after(shape.n - shape.nMiddle + 1),
        m_before(shape.nMiddle + shape.k) {}

  void Window(std::uint32_t s, std::uint32_t nAnchor, bool bPeriodic, std::uint64_t nWindowPrint) {
    CountRepeats(s + m_shape.n - 1);
    if (bPeriodic) {
      CloseGroup();
      PeriodicWindow(s, nWindowPrint);
      return;
    }
    if (m_bGroup && nAnchor == m_nAnchor) {
      m_nLastStart = s;
      return;
    }
    CloseGroup();
    m_bGroup = true;
    m_nAnchor = nAnchor;
    m_nFirstStart = m_nLastStart = s;
  }

  // A periodic window is its own class. When the window q bytes before (q up
  // to kRecent) was periodic too and the n bytes of this window each equal
  // the byte q before them, the two windows hold the same bytes: this one
  // joins that one's class without hashing its bytes, so runs cost a step a
  // window, not n.
  void PeriodicWindow(std::uint32_t s, std::uint64_t nWindowPrint) {
    for (std::uint32_t q = 1; q <= kRecent && q <= s; ++q) {
      const Recent& recent = m_recent[(s - q) % kRecent];
      if (recent.bSet && recent.nStart == s - q && m_anRepeats[q - 1] >= m_shape.n) {
        m_builder.AddOccurrence(recent.nClass, s);
        m_recent[s % kRecent] = {true, s, recent.nClass};
        return;
      }
    }
    const std::uint32_t nClass =
        m_builder.Add(MixFingerprint(nWindowPrint) ^ kPeriodicTag, s, 0, 0);
    m_recent[s % kRecent] = {true, s, nClass};
  }

  // For each q up to kRecent, how many bytes up to byte i each equal the byte
  // q before them; bytes are counted in order, each once.
  void CountRepeats(std::uint32_t i) {
    for (; m_nCounted <= i; ++m_nCounted) {
      const std::uint32_t j = m_nCounted;
      for (std::uint32_t q = 1; q <= kRecent; ++q) {
        m_anRepeats[q - 1] = j >= q && m_x[j] == m_x[j - q] ? m_anRepeats[q - 1] + 1 : 0;
      }
    }
  }

  void CloseGroup() {
    if (!m_bGroup) return;
    m_bGroup = false;
    const std::uint32_t m = m_nAnchor, nLow = m - m_nLastStart, nHigh = m - m_nFirstStart;
    const std::uint32_t nMiddle = m_shape.nMiddle;
    if (nLow < nMiddle) {
      const std::uint32_t nLength = m_shape.n - nMiddle + 1;
      m_builder.Add(MixFingerprint(m_after.Of(m_x + m, nLength)) ^ kAfterTag, m, nLow,
                    std::min(nHigh, nMiddle - 1));
    }
    if (nHigh >= nMiddle) {
      const std::uint32_t nLength = nMiddle + m_shape.k;
      m_builder.Add(MixFingerprint(m_before.Of(m_x + m - nMiddle, nLength)) ^ kBeforeTag, m,
                    std::max(nLow, nMiddle), nHigh);
    }
  }

 private:
  const std::uint8_t* m_x;
  const Shape& m_shape;
  CClassBuilder& m_builder;
  CWindowFingerprint m_after, m_before;
  bool m_bGroup = false;
  std::uint32_t m_nAnchor = 0, m_nFirstStart = 0, m_nLastStart = 0;
  // The last kRecent periodic windows' classes, by start modulo kRecent.
  static constexpr std::uint32_t kRecent = kLongestPeriod;
  struct Recent {
    bool bSet;
    std::uint32_t nStart;
    std::uint32_t nClass;
  };
  Recent m_recent[kRecent] = {};
  std::uint32_t m_anRepeats[kRecent] = {};
  std::uint32_t m_nCounted = 0;  // bytes counted into m_anRepeats
};

// The sliding minimum of the k-mers' ranks over the w k-mers of each window:
// a queue of positions with strictly rising ranks, the leftmost of equal ranks
// kept in front.
void WalkWindows(const std::uint8_t* x, std::uint32_t nLength, const Shape& shape,
                 const std::vector<std::uint8_t>& abPeriodic, CAnchorWalk& walk,
                 std::vector<std::uint64_t>& anRanks, std::vector<std::uint32_t>& anQueue) {
  const CWindowFingerprint piece(shape.k), window(shape.n);
  std::size_t nSize = 2;
  while (nSize < shape.w + 1) nSize *= 2;
  anRanks.assign(nSize, 0);
  anQueue.assign(nSize, 0);
  const std::size_t nMask = nSize - 1;
  std::size_t nHead = 0, nTail = 0;  // the queue is anQueue[nHead .. nTail) modulo its size
  std::uint64_t nPiecePrint = piece.Of(x, shape.k), nWindowPrint = window.Of(x, shape.n);
  const std::uint32_t nLastPiece = nLength - shape.k;
  for (std::uint32_t p = 0;; ++p) {
    std::uint64_t nRank = kNoPiece;
    if (!abPeriodic[p]) nRank = std::min(MixFingerprint(nPiecePrint), kNoPiece - 1);
    while (nTail != nHead && anRanks[(nTail - 1) & nMask] > nRank) --nTail;
    anRanks[nTail & nMask] = nRank;
    anQueue[nTail & nMask] = p;
    ++nTail;
    if (p + 1 >= shape.w) {
      const std::uint32_t s = p + 1 - shape.w;
      while (anQueue[nHead & nMask] < s) ++nHead;
      walk.Window(s, anQueue[nHead & nMask], anRanks[nHead & nMask] == kNoPiece, nWindowPrint);
      if (s + shape.n < nLength) nWindowPrint = window.Roll(nWindowPrint, x[s], x[s + shape.n]);
    }
    if (p == nLastPiece) break;
    nPiecePrint = piece.Roll(nPiecePrint, x[p], x[p + shape.k]);
  }
  walk.CloseGroup();
}

}  // namespace

bool ComputeFileAnchors(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                        FileAnchors& anchors) {
  anchors.classes.clear();
  anchors.chains.clear();
  if (nWindow == 0 || nLength < nWindow) return true;
  const Shape shape(nWindow);
  try {
    std::vector<std::uint8_t> abPeriodic;
    MarkPeriodicPieces(pBytes, nLength, shape, abPeriodic);
    CClassBuilder builder(pBytes, shape, anchors);
    if (!builder.Reserve(nLength - nWindow + 1)) return false;
    CAnchorWalk walk(pBytes, shape, builder);
    std::vector<std::uint64_t> anRanks;
    std::vector<std::uint32_t> anQueue;
    WalkWindows(pBytes, nLength, shape, abPeriodic, walk, anRanks, anQueue);
    builder.MakeChains();
    anchors.classes.shrink_to_fit();
    anchors.chains.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    anchors.classes.clear();
    anchors.chains.clear();
    return false;
  }
  return true;
}

}  // namespace zentor
