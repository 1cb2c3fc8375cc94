// The anchors of a file's n-byte windows, from which the index of many files
// finds every pair that shares a window without comparing every pair.
//
// Each window gets one anchor that depends on its bytes alone, so two windows
// with the same bytes, in any two files, get the same anchor at the same
// relative offset r (the anchor lies r bytes after the window's start):
//  - a window in which some piece of k bytes (k-mer: 16 bytes, or half the
//    window for windows under 32 bytes, so that a window still spans many
//    k-mers and windows share their anchors) is not periodic with a period of
//    at most 8 (and at most k / 2) is anchored at its k-mer of least rank
//    (the top 32 bits of its mixed fingerprint) among those, the leftmost of
//    equals, found for all windows by blocks of w k-mers without a queue;
//  - a window without such a k-mer (a run of one byte, or of a short pattern)
//    is its own anchor (r = 0).
// Consecutive windows with the same anchor form a group; a group's windows
// with r below the middle of the window are keyed by the bytes from the
// anchor on (enough of them to lie in every such window), those with r at or
// above the middle by the bytes before the anchor and its k-mer, and a
// periodic window by all its bytes. Equal windows therefore always share a key
// (64-bit fingerprints: equal bytes give equal keys; unequal bytes rarely do,
// and every user confirms by the bytes).
//
// Groups with the same key, the same range of r and the same bytes form one
// class (the groups are found in one pass and then ordered by key, so that
// finding a group's class reads memory in order rather than at random); a
// class keeps its occurrences as chains of anchors at most n apart,
// since the windows of such a chain cover one stretch without a gap. Repeats
// (runs of zeros, repeated blocks) thus cost one class and one chain, not one
// entry per window.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/large_buffer.h"

namespace zentor {

// One class: windows starting at anchor - r for every r from nLow to nHigh,
// at every anchor of its chains.
struct AnchorClass {
  std::uint64_t nKey = 0;
  std::uint32_t nAnchor = 0;  // the first occurrence's anchor
  std::uint16_t nLow = 0;     // the range of r
  std::uint16_t nHigh = 0;
  // kSingle: the class occurs at nAnchor only; else the index, in the chains,
  // of a header entry whose nFirst counts the chains that follow it.
  std::uint32_t nChains = 0;
};

inline constexpr std::uint32_t kSingle = 0xFFFFFFFFu;

// Anchors nFirst to nLast, consecutive ones at most n apart.
struct AnchorChain {
  std::uint32_t nFirst = 0;
  std::uint32_t nLast = 0;
};

struct FileAnchors {
  LargeVector<AnchorClass> classes;
  std::vector<AnchorChain> chains;
};

// Working memory of anchoring that one thread keeps from file to file, so
// that large buffers are not asked of the system again for each file.
struct AnchorRoom {
  LargeVector<AnchorClass> scratch;
  std::vector<std::uint64_t> anRanks, anSuffix;
};

// The classes of a file's windows for windows of nWindow bytes (1 to 65535).
// A file shorter than the window has none. False without memory.
bool ComputeFileAnchors(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                        FileAnchors& anchors, AnchorRoom* pRoom = nullptr);

// The classes of the windows that start at offsets nFirstStart to nEndStart
// (excluded; past the last window counts as the last) of a file of nLength
// bytes, so that the parts of a large file can be anchored side by side. The
// classes of a file's parts together describe all its windows: a group cut by
// a part's end becomes two classes with the two halves of its range of r, and
// equal windows in two parts belong to two classes. False without memory.
bool ComputeWindowAnchors(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                          std::uint32_t nFirstStart, std::uint32_t nEndStart, FileAnchors& anchors,
                          AnchorRoom* pRoom = nullptr);

}  // namespace zentor
