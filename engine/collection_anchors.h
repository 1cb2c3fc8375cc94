// The anchors of a file in a collection index: for every run of w = n - k + 1
// consecutive starts of k-byte pieces (every window of n bytes), the smallest
// 32-bit fingerprint of its pieces. Two files that share a stretch of n bytes
// share that window's pieces and so its smallest fingerprint: each holds at
// least one anchor of the other. Anchors only choose candidates; a shared
// anchor without a shared window (a fingerprint collision, a common piece)
// costs a needless comparison and never changes a result. Also the 64-bit
// hash of a file's bytes that tells an indexed file from a changed one.
#pragma once

#include <cstdint>
#include <vector>

namespace zentor {

// The length k of the pieces for windows of nWindow bytes (16 to 65535): long
// enough that unrelated files rarely share a piece, short enough that a
// window holds many starts (about 2 / (n - k + 2) anchors per byte).
std::uint32_t AnchorPieceLength(std::uint32_t nWindow);

// The anchors of the nLength bytes at pBytes for windows of nWindow bytes and
// pieces of nPiece bytes (nPiece <= nWindow), ascending and each once,
// appended to anchors after its previous contents are cleared. A file shorter
// than the window has none. Works in slices of bounded memory whatever the
// file's length.
void CollectAnchors(const std::uint8_t* pBytes, std::uint64_t nLength, std::uint32_t nWindow,
                    std::uint32_t nPiece, std::vector<std::uint32_t>& anchors);

// A fast 64-bit hash of the bytes: equal bytes give equal hashes; a change
// almost always changes it.
std::uint64_t ContentHash(const std::uint8_t* pBytes, std::uint64_t nLength);

}  // namespace zentor
