// The index of many files that finds, for each file, every other file with
// which it shares at least one n-byte window, and the exact shares of each
// such pair, without comparing every pair.
//
// Every file's window classes (engine/window_anchors.h) go into one array
// ordered by key. Equal windows share a key, so the files that hold a key are
// the only ones that can share the windows behind it: for a file a, the other
// files in its keys' groups are its candidates, and each class pair under one
// key is checked by its bytes around the two anchors. The check gives the
// range of r for which the windows of the two classes are equal; the chains
// of both classes then mark the stretches they cover. Two classes that occur
// once each are instead followed, in both directions, to the whole exact
// match around their anchors; the class pairs of a file pair are taken in the
// order of their anchors in A, and one whose anchor lies inside a match
// already found on its diagonal is passed over, so each shared stretch is
// compared once. The work thus follows what the pair shares, not the sizes of
// the two files. The covered bytes
// equal those of ComputeWindowShares (engine/window_shares.h) on the pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/covered_bytes.h"
#include "engine/large_buffer.h"
#include "engine/request_flags.h"
#include "engine/window_anchors.h"

namespace zentor {

// The bytes of one file of the index.
struct FileView {
  const std::uint8_t* pBytes = nullptr;
  std::uint32_t nLength = 0;
};

// A pair that shares at least one window: bytes of each file inside a window
// that the other file also holds.
struct PairShares {
  std::uint32_t nFileA = 0;
  std::uint32_t nFileB = 0;
  std::uint32_t nCoveredA = 0;
  std::uint32_t nCoveredB = 0;
  // With stretches asked for: how many covered stretches of A, then of B, this
  // pair added to them (each merged, by offset).
  std::uint32_t nStretchesA = 0;
  std::uint32_t nStretchesB = 0;
};

// A stretch of a file, bytes nBegin to nEnd (excluded).
using CoveredStretch = ByteSpan;

// The sets a file of a two-set run belongs to: the first, the second or both.
inline constexpr std::uint8_t kFirstSet = 1;
inline constexpr std::uint8_t kSecondSet = 2;

// Whether a pair of files with these sets lies across the two sets: one file
// in the first set and the other in the second.
inline bool PairCrossesSets(std::uint8_t nSetsA, std::uint8_t nSetsB) {
  return ((nSetsA & kFirstSet) != 0 && (nSetsB & kSecondSet) != 0) ||
         ((nSetsA & kSecondSet) != 0 && (nSetsB & kFirstSet) != 0);
}

// For one pair, the end (in A) of the last exact match found on each
// diagonal (A's offset minus B's offset); a table that is emptied in one step
// by moving on to the next generation. Each pair uses only as much of it as
// its matches need (it starts small and grows), so a small pair after a
// large one stays in the cache.
class CDiagonalEnds {
 public:
  // Empties the table, and makes it small again. False without memory.
  bool Clear();
  // Fetches the slot of nDiagonal into the cache ahead of a look-up.
  void Prefetch(std::int64_t nDiagonal) const;
  // True when offset nA of A lies inside the last match on diagonal nDiagonal.
  bool Covers(std::int64_t nDiagonal, std::uint32_t nA) const;
  // The last match on nDiagonal ends at nEnd. False without memory.
  bool Set(std::int64_t nDiagonal, std::uint32_t nEnd);

 private:
  struct Slot {
    std::int64_t nDiagonal;
    std::uint32_t nEnd;
    std::uint32_t nGeneration;
  };
  std::size_t SlotOf(std::int64_t nDiagonal) const;
  void NextGeneration();
  bool Use(std::size_t nSlots);
  std::vector<Slot> m_slots;
  std::size_t m_nActive = 0;  // the table is m_slots[0 .. m_nActive), a power of two
  std::size_t m_nUsed = 0;
  std::uint32_t m_nGeneration = 1;
};

// What PairsOf needs from call to call; one per thread.
struct PairWork {
  // A class pair whose ranges of r meet: the two anchors, the chains of each
  // class (kSingle: it occurs once), and the common range.
  struct Item {
    std::uint32_t nAnchorA;
    std::uint32_t nAnchorB;
    std::uint32_t nChainsA;
    std::uint32_t nChainsB;
    std::uint16_t nLow;
    std::uint16_t nHigh;
  };
  // An entry of A with partners: its anchor, chains and range, and the first
  // entry after A's run under its key.
  struct Start {
    std::uint32_t nAnchor;
    std::uint32_t nChains;
    std::uint32_t nPartners;
    std::uint16_t nLow;
    std::uint16_t nHigh;
  };
  std::vector<Start> starts;
  std::vector<Item> items;  // by partner: file f's from anPerFile[f] to anPerFile[f + 1]
  std::vector<std::uint32_t> anPerFile, anNext;
  std::vector<CoveredStretch> stretchesA, stretchesB, scratch;
  CDiagonalEnds diagonals;
};

class CPairIndex {
 public:
  explicit CPairIndex(std::uint32_t nWindow) : m_nWindow(nWindow) {}

  // Adds the classes of file nFile (numbers from 0, in any order), or of a
  // part of its windows (ComputeWindowAnchors): a file may be added in parts,
  // as long as the parts together hold all its windows. False without memory.
  bool AddFile(std::uint32_t nFile, FileAnchors anchors);

  // Orders the index once every file is in; nFiles is one more than the
  // highest file number. False without memory.
  bool Finish(std::uint32_t nFiles);

  // Keeps only the pairs across two sets (PairCrossesSets): anSets[i] holds
  // file i's sets. The other pairs are never checked. Empty: every pair.
  void KeepPairsAcrossSets(std::vector<std::uint8_t> anSets) { m_anSets = std::move(anSets); }

  // Every pair (nFile, b) with b > nFile that shares at least one window, by
  // ascending b, with its covered bytes; files[i] holds the bytes that file i
  // was added with. With pStretches, each pair's covered stretches of both
  // files are appended to it, pair after pair. False without memory, or when
  // a stop is requested (pairs then holds what was found so far).
  bool PairsOf(std::uint32_t nFile, const std::vector<FileView>& files, const CRequestFlags* pFlags,
               PairWork& work, std::vector<PairShares>& pairs,
               std::vector<CoveredStretch>* pStretches = nullptr) const;

 private:
  struct Entry {
    std::uint64_t nKey;
    std::uint32_t nFile;
    std::uint32_t nAnchor;
    std::uint16_t nLow;
    std::uint16_t nHigh;
    std::uint32_t nChains;  // kSingle, or the header's index in m_chains
  };

  // Whether the pairs of files a and b are wanted: all, or those across the sets.
  bool Partners(std::uint32_t nFileA, std::uint32_t nFileB) const {
    return m_anSets.empty() || PairCrossesSets(m_anSets[nFileA], m_anSets[nFileB]);
  }
  // How many class pairs ahead CoverPair fetches what it will read.
  static constexpr std::size_t kItemsAhead = 8;

  void CollectItems(std::uint32_t nFile, PairWork& work) const;
  void Prefetch(const PairWork::Item& item, const FileView& a, const FileView& b,
                const PairWork& work) const;
  bool FollowMatch(const PairWork::Item& item, const FileView& a, const FileView& b,
                   PairWork& work) const;
  bool CoverPair(const std::vector<PairWork::Item>& items, std::size_t nBegin, std::size_t nEnd,
                 const FileView& a, const FileView& b, PairWork& work, PairShares& pair) const;
  void AddStretches(std::uint32_t nAnchor, std::uint32_t nChains, std::uint32_t nLow,
                    std::uint32_t nHigh, std::vector<CoveredStretch>& stretches) const;

  // Files' classes as they are added, until Finish puts them in order.
  struct Added {
    std::uint32_t nFile;
    FileAnchors anchors;
  };

  std::uint32_t m_nWindow;
  std::vector<Added> m_added;
  LargeVector<Entry> m_entries;
  std::vector<AnchorChain> m_chains;
  std::vector<std::uint32_t>
      m_anFileStart;  // file i's entries: m_anPositions[start[i] .. start[i+1])
  LargeVector<std::uint32_t> m_anPositions;
  std::vector<std::uint8_t> m_anSets;  // empty: every pair
};

}  // namespace zentor
