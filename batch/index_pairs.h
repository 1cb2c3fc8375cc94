// The (anchor, file) pairs of a collection index being made: each file's
// anchors kept as the files are read, 4 bytes an anchor in blocks that never
// move, then all sorted at once into the pairs an index encodes
// (anchor << 32 | file, ascending, each once). The sort deals the pairs into
// buckets by their anchor's high bits in one pass and orders each bucket
// while it sits in the cache.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/large_buffer.h"

namespace zentor {

class CIndexPairs {
 public:
  // Keeps the anchors of file nFile, in any order and with repeats. Files
  // come in ascending order of their numbers.
  void AddFile(std::uint32_t nFile, const std::vector<std::uint32_t>& anchors);
  // Keeps pairs from elsewhere (an index being updated), in any order; once.
  void AddPairs(LargeVector<std::uint64_t>&& pairs) { m_extra = std::move(pairs); }

  // All kept pairs, ascending and each once, into pairs; what was kept is
  // released on the way.
  void Sort(LargeVector<std::uint64_t>& pairs);

 private:
  using Block = LargeVector<std::uint32_t>;
  struct FileRun {
    std::uint32_t nFile;
    std::uint64_t nEnd;  // the end of its anchors, counted over all blocks
  };

  std::vector<std::unique_ptr<Block>> m_blocks;
  std::vector<FileRun> m_runs;
  std::uint64_t m_nAnchors = 0;
  LargeVector<std::uint64_t> m_extra;
};

}  // namespace zentor
