// The working memory of one comparison against a prepared source, kept from
// target to target so that large buffers are allocated and first touched once
// per run: the target's window sums as a bit set, the first target window
// matched to each source window, the coverage of the source's window starts
// and the fingerprints of one chunk of target windows.
#pragma once

#include <cstdint>

#include "engine/large_buffer.h"

namespace zentor {

class CPreparedSource;

class CTargetWork {
 public:
  // Sizes the buffers for the source; false when memory runs out.
  bool Fit(const CPreparedSource& source);
  // Sizes the buffers of one chunk of target windows; false when memory runs
  // out.
  bool FitChunk(std::uint32_t nWindows);

  // The buffers, sized by Fit and FitChunk; the comparison fills them.
  LargeVector<std::uint64_t>& SumBits() { return m_sumBits; }
  const LargeVector<std::uint64_t>& SumBits() const { return m_sumBits; }
  LargeVector<std::uint32_t>& Matches() { return m_matches; }
  LargeVector<std::uint64_t>& Coverage() { return m_coverage; }
  LargeVector<std::uint64_t>& ChunkMixed() { return m_chunkMixed; }
  LargeVector<std::uint32_t>& ChunkCandidates() { return m_chunkCandidates; }

 private:
  LargeVector<std::uint64_t> m_sumBits;     // bit s: some target window has sum s
  LargeVector<std::uint32_t> m_matches;     // by source offset: first target window matched to it
  LargeVector<std::uint64_t> m_coverage;    // bit p: window start p lies in a run found
  LargeVector<std::uint64_t> m_chunkMixed;  // a chunk's mixed fingerprints
  LargeVector<std::uint32_t> m_chunkCandidates;  // and their table candidates
};

}  // namespace zentor
