// The window-sum index of one file: one entry per window of n bytes (the
// windows at offsets 0 to L - n - 1), each with the sum of its bytes, ordered
// first by sum and then by content. The index refers to the file's bytes by
// offset and never copies them; every operation that needs window content is
// handed the same bytes again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/large_buffer.h"
#include "engine/request_flags.h"

namespace zentor {

struct WindowSumEntry {
  std::uint32_t sum;     // sum of the window's bytes, each taken as 0..255
  std::uint32_t offset;  // position of the window's first byte in the file
};
static_assert(sizeof(WindowSumEntry) == 8);

class CWindowSumIndex {
 public:
  CWindowSumIndex() = default;
  CWindowSumIndex(const CWindowSumIndex&) = delete;
  CWindowSumIndex& operator=(const CWindowSumIndex&) = delete;

  // Lists the L - n windows in offset order. False when L < n (the index is
  // left as it was) or when the entries cannot be allocated (the index is left
  // empty); callers test L against n first, so false then means no memory.
  bool Build(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow);

  // Orders the entries by sum, equal sums by offset.
  void SortBySum();

  // Orders every run of equal sums by window content; identical windows keep
  // ascending offsets. Polls the stop request every 10000 entries and returns
  // false when it ended early (the runs before that point are ordered). Also
  // false, with the index unchanged, when its working memory cannot be had;
  // TiesOrdered() tells the two apart.
  bool SortTies(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                const CRequestFlags* pFlags);

  // Finds some entry with the given sum in an index ordered by sum.
  bool FindSum(std::uint32_t nSum, std::uint32_t& nPosition) const;

  // The run of entries [nFirst, nEnd) with the given sum, its ends found by
  // halving searches. False when no entry has the sum.
  bool FindSumRun(std::uint32_t nSum, std::uint32_t& nFirst, std::uint32_t& nEnd) const;

  // cc_quick of this (source) index against a target index ordered by sum:
  // the share of entries whose sum occurs in the target. -1.0 when a stop
  // request was noticed, NaN for an empty source index.
  double QuickPass(const CWindowSumIndex& target, const CRequestFlags* pFlags) const;

  // Finds, in this tie-ordered index, the entry of lowest offset whose window
  // has the given sum and the same n bytes as the query.
  bool LookupWindow(std::uint32_t nSum, const std::uint8_t* pQuery, std::uint32_t nWindow,
                    const std::uint8_t* pBytes, std::uint32_t& nPosition) const;

  void Release();

  const WindowSumEntry* Entries() const { return m_pEntries.get(); }
  WindowSumEntry* Entries() { return m_pEntries.get(); }
  std::uint32_t Count() const { return m_nCount; }
  bool TiesOrdered() const { return m_bTiesOrdered; }

  // After a completed SortTies: entry i holds the same window as entry i - 1
  // (1) or not (0). Null when unknown; callers then compare the bytes.
  const std::uint8_t* SameAsPrevious() const { return m_pbSameAsPrevious.get(); }

 private:
  void MarkIdenticalNeighbours(const LargeVector<std::uint32_t>& ranks);
  std::unique_ptr<WindowSumEntry[]> OrderedByContent(const LargeVector<std::uint32_t>& order) const;

  std::unique_ptr<WindowSumEntry[]> m_pEntries;  // null when the index holds none
  std::uint32_t m_nCount = 0;
  std::unique_ptr<std::uint8_t[]> m_pbSameAsPrevious;
  bool m_bTiesOrdered = false;
};

}  // namespace zentor
