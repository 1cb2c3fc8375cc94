// The anchors of a file in a collection index: for every run of w = n - k + 1
// consecutive starts of k-byte pieces (every window of n bytes), the piece of
// smallest 64-bit fingerprint, whose bits spread give the 32-bit anchor. Two
// files that share a stretch of n bytes share that window's pieces and so its
// smallest fingerprint: each holds at least one anchor of the other. Anchors
// only choose candidates; a shared anchor without a shared window (a
// fingerprint collision, a common piece) costs a needless comparison and
// never changes a result. Also the 64-bit hash of a file's bytes that tells
// an indexed file from a changed one.
#pragma once

#include <cstdint>
#include <vector>

namespace zentor {

// The length k of the pieces for windows of nWindow bytes (16 to 65535): half
// the window (at least 8 bytes), long enough that files which share only
// short stretches (headers, padding, common strings) rarely share a piece,
// short enough that a window holds many starts: about 2 / (n - k + 2)
// anchors per byte.
std::uint32_t AnchorPieceLength(std::uint32_t nWindow);

// The anchors of the nLength bytes at pBytes for windows of nWindow bytes and
// pieces of nPiece bytes (nPiece <= nWindow), ascending and each once,
// appended to anchors after its previous contents are cleared. A file shorter
// than the window has none. Works in slices of bounded memory whatever the
// file's length.
void CollectAnchors(const std::uint8_t* pBytes, std::uint64_t nLength, std::uint32_t nWindow,
                    std::uint32_t nPiece, std::vector<std::uint32_t>& anchors);

// The same for many files one after the other, its working memory kept from
// one file to the next.
class CAnchorSampler {
 public:
  void Collect(const std::uint8_t* pBytes, std::uint64_t nLength, std::uint32_t nWindow,
               std::uint32_t nPiece, std::vector<std::uint32_t>& anchors);
  // The same anchors in the order of the windows that choose them, each
  // window's given unless the window before chose the same piece value: an
  // anchor can come more than once (the caller removes repeats, as an index
  // does when it sorts all files' anchors at once).
  void CollectInOrder(const std::uint8_t* pBytes, std::uint64_t nLength, std::uint32_t nWindow,
                      std::uint32_t nPiece, std::vector<std::uint32_t>& anchors);

 private:
  void Fingerprint(const std::uint8_t* p, std::uint64_t nPieces, std::uint32_t nPiece,
                   std::uint64_t* values) const;
  void SortUnique(std::vector<std::uint32_t>& anchors);

  std::vector<std::uint64_t> m_values;     // the fingerprints of a slice's pieces
  std::vector<std::uint64_t> m_fromRight;  // each block's minima from its right end
  std::vector<std::uint64_t> m_minima;     // the windows' minima where they change
  std::vector<std::uint32_t> m_sorted;     // the other half of the sort by digits
  std::uint64_t m_outTerm[256] = {};       // byte * base^k: a byte leaving a piece
  std::uint32_t m_nOutPiece = 0;           // the k of m_outTerm
};

// A fast 64-bit hash of the bytes: equal bytes give equal hashes; a change
// almost always changes it.
std::uint64_t ContentHash(const std::uint8_t* pBytes, std::uint64_t nLength);

}  // namespace zentor
