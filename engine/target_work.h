// The working memory of one comparison against a prepared source, kept from
// target to target so that large buffers are allocated and first touched once
// per run. What a target costs must follow the target, not the source: the
// bit sets of the source's size are kept clear between targets by undoing
// only what the last target set, from the lists it left here.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/content_table.h"
#include "engine/covered_bytes.h"
#include "engine/large_buffer.h"

namespace zentor {

class CPreparedSource;

// What the matching of a target tells beyond the contents found: how many of
// the target's bytes lie in windows the source holds, whether the source's
// last window (which the table leaves out) is among the target's, and a
// source window with the bytes of the target's last window (which the
// matching leaves out).
struct MatchSummary {
  std::uint64_t nTargetCovered = 0;
  bool bSourceLastShared = false;
  std::uint32_t nLastWindow = 0xFFFFFFFFu;
};

class CTargetWork {
 public:
  // Sizes the buffers for the source; false when memory runs out.
  bool Fit(const CPreparedSource& source);
  // Sizes the buffers of one chunk of target windows; false when memory runs
  // out.
  bool FitChunk(std::uint32_t nWindows);
  // Sizes the list of the first target window of every content (by content
  // number), used for targets about as large as the source; false when
  // memory runs out.
  bool FitByWindow(std::uint32_t nWindows);

  // Clears what the last target left in the bit sets; every comparison
  // starts with it.
  void Tidy();

  // Bit s: some target window has sum s. Each sum set is also listed once.
  std::vector<std::uint64_t>& SumBits() { return m_sumBits; }
  std::vector<std::uint32_t>& TargetSums() { return m_targetSums; }
  // Bit p: window start p lies in a run found. Each run's marks [first, end)
  // are listed.
  LargeVector<std::uint64_t>& Coverage() { return m_coverage; }
  std::vector<std::pair<std::uint32_t, std::uint32_t>>& Marked() { return m_marked; }
  // Bit c: content c was found in the target, and is listed with the first
  // target window that holds it as c << 32 | window.
  LargeVector<std::uint64_t>& SeenBits() { return m_seen; }
  LargeVector<std::uint64_t>& Found() { return m_found; }
  LargeVector<std::uint64_t>& SortRoom() { return m_sortRoom; }
  // By source window: the first target window matched with it (targets
  // about as large as the source).
  LargeVector<std::uint32_t>& ByWindow() { return m_byWindow; }
  // The starts of the source windows the target holds (small targets), and
  // the stretches they cover when they are kept.
  LargeVector<std::uint32_t>& SharedStarts() { return m_sharedStarts; }
  std::vector<ByteSpan>& SourceSpans() { return m_sourceSpans; }
  void KeepSpans(bool bKeep) { m_bKeepSpans = bKeep; }
  bool KeepsSpans() const { return m_bKeepSpans; }
  MatchSummary& Summary() { return m_summary; }
  LargeVector<std::uint64_t>& ChunkMixed() { return m_chunkMixed; }
  LargeVector<std::uint32_t>& ChunkCandidates() { return m_chunkCandidates; }
  CandidateRoom& CandidatesRoom() { return m_candidateRoom; }
  // A list above could not grow: Tidy clears the whole bit sets.
  void MarkUntidy() { m_bUntidy = true; }
  // Whether the target at hand keeps its matches by source window.
  void UseByWindow(bool bByWindow) { m_bByWindow = bByWindow; }
  bool UsesByWindow() const { return m_bByWindow; }

 private:
  std::vector<std::uint64_t> m_sumBits;
  std::vector<std::uint32_t> m_targetSums;
  LargeVector<std::uint64_t> m_coverage;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_marked;
  LargeVector<std::uint64_t> m_seen;
  LargeVector<std::uint64_t> m_found;
  LargeVector<std::uint64_t> m_sortRoom;
  LargeVector<std::uint32_t> m_byWindow;
  LargeVector<std::uint32_t> m_sharedStarts;
  std::vector<ByteSpan> m_sourceSpans;
  bool m_bKeepSpans = false;
  MatchSummary m_summary;
  LargeVector<std::uint64_t> m_chunkMixed;       // a chunk's mixed fingerprints
  LargeVector<std::uint32_t> m_chunkCandidates;  // and their table candidates
  CandidateRoom m_candidateRoom;                 // the table's room to sort them
  bool m_bUntidy = false;
  bool m_bByWindow = false;
};

}  // namespace zentor
