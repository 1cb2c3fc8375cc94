// The index of many files that finds, for each file, every other file with
// which it shares at least one n-byte window, and the exact shares of each
// such pair, without comparing every pair.
//
// Every file's window classes (engine/window_anchors.h) go into one array
// ordered by key. Equal windows share a key, so the files that hold a key are
// the only ones that can share the windows behind it. For a file a, its
// entries that have partners (entries of later files under the same key) are
// walked by ascending anchor, and each class pair is checked by its bytes
// around the two anchors as it comes off the key's run, the reads of the next
// few fetched ahead; nothing is gathered per pair first. The check gives the
// range of r for which the windows of the two classes are equal; the chains
// of both classes then mark the stretches they cover. Two classes that occur
// once each are instead followed, in both directions, to the whole exact
// match around their anchors; one whose anchor in A lies inside a match
// already found with the same partner on its diagonal is passed over, so each
// shared stretch is compared once. The work thus follows what the pair
// shares, not the sizes of the two files. The covered bytes equal those of
// ComputeWindowShares (engine/window_shares.h) on the pair.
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

// What PairsOf needs from call to call; one per thread.
struct PairWork {
  // An entry of A with partners: its anchor, chains and range, and the first
  // entry after A's run under its key.
  struct Start {
    std::uint32_t nAnchor;
    std::uint32_t nChains;
    std::uint32_t nPartners;
    std::uint16_t nLow;
    std::uint16_t nHigh;
  };
  // The covered stretches found so far with one partner, in A and in B,
  // and the ends (in A) of the last matches followed with it on a few of its
  // diagonals (A's offset minus B's offset), a diagonal in one slot of eight
  // by its hash: a match pushed out of its slot is at worst followed again.
  // A slot holds in generation nGeneration only.
  struct Partner {
    struct Match {
      std::int64_t nDiagonal;
      std::uint32_t nEnd;
      std::uint32_t nGeneration;
    };
    static constexpr std::size_t kMatches = 8;
    std::vector<CoveredStretch> stretchesA, stretchesB;
    Match aMatches[kMatches] = {};
  };
  // A class pair waiting to be checked while what it reads is fetched: the
  // start's number, the partner entry's, and their common range of r.
  struct Pending {
    std::uint32_t nStart;
    std::uint32_t nEntry;
    std::uint16_t nLow;
    std::uint16_t nHigh;
  };
  std::vector<Start> starts;
  std::vector<Partner> partners;       // by file
  std::vector<std::uint32_t> anFound;  // the partners with stretches, in the order found
  std::vector<CoveredStretch> scratch;
  std::uint32_t nGeneration = 0;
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
  // a stop is requested (pairs is then empty).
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
  void CollectStarts(std::uint32_t nFile, PairWork& work) const;
  bool CheckClassPair(const PairWork::Start& start, const Entry& partner, std::uint32_t nLow,
                      std::uint32_t nHigh, const FileView& a, const FileView& b,
                      PairWork& work) const;
  bool FollowMatch(std::uint32_t nA, const Entry& partner, const FileView& a, const FileView& b,
                   PairWork& work) const;
  bool CoverStretch(std::uint32_t nFileB, CoveredStretch inA, CoveredStretch inB,
                    PairWork& work) const;
  void AddStretches(std::uint32_t nAnchor, std::uint32_t nChains, std::uint32_t nLow,
                    std::uint32_t nHigh, std::vector<CoveredStretch>& stretches) const;
  bool HandOn(std::uint32_t nFile, PairWork& work, std::vector<PairShares>& pairs,
              std::vector<CoveredStretch>* pStretches) const;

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
