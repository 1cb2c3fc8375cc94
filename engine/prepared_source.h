// The source of a run, prepared once for every target: the order in which the
// exact pass visits its windows (by sum, then content, then offset), which
// neighbours in that order are identical, its distinct sums with their counts
// and a table that finds a window's content by fingerprint. Targets only read
// it, so any number of comparisons may share one.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/content_rank.h"
#include "engine/content_table.h"
#include "engine/direct_order.h"
#include "engine/large_buffer.h"
#include "engine/progress.h"
#include "engine/request_flags.h"

namespace zentor {

class CPreparedSource {
 public:
  // Prepares the windows of n bytes of the L bytes at pBytes (L >= n), which
  // must stay alive and unchanged while the preparation is used. False when
  // memory runs out or a stop request ends the work early (the caller tells
  // the two apart by the request).
  // nThreads threads share the work; pProgress hears of every step done.
  bool Prepare(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
               const CRequestFlags* pFlags, unsigned nThreads = 1,
               CProgressSink* pProgress = nullptr);

  const std::uint8_t* Bytes() const { return m_pBytes; }
  std::uint32_t Length() const { return m_nLength; }
  std::uint32_t Window() const { return m_nWindow; }
  // The windows at offsets 0 to L - n - 1: L - n of them on purpose, as in
  // CWindowSumIndex::Build, so that both paths give the same coefficients.
  std::uint32_t Count() const { return m_nLength - m_nWindow; }

  // Window offsets in the exact pass's visiting order.
  const std::uint32_t* VisitOrder() const { return m_visit.data(); }
  // Bit i: the window visited i-th has the same bytes as the one before it
  // (identical windows are visited one after the other).
  const std::uint64_t* SameAsPrevious() const { return m_sameAsPrevious.data(); }
  // By window offset: the window's content. Made on first use, by whichever
  // comparison asks first (targets much smaller than the source need it, a
  // pair of large files does not, so a pair never holds it); null when its
  // memory cannot be had.
  const std::uint32_t* ContentOf() const;
  // The content of the window at nOffset. A content is numbered by the visit
  // rank of its first window: the windows of content c are visited at c,
  // c + 1, ... as long as SameAsPrevious holds, and the first of them is the
  // content's lowest offset, VisitOrder()[c]. Reads ContentOf when it is
  // made, else searches the windows of the window's sum.
  std::uint32_t ContentAt(std::uint32_t nOffset) const;
  // By ascending sum.
  const std::vector<SumCount>& Sums() const { return m_sums; }
  // Finds the first window (lowest offset) of a window's content by
  // fingerprint.
  const CContentTable& Table() const { return m_table; }
  // Whether the windows were grouped through the suffix order, the way taken
  // when too many windows share long stretches for the direct ordering.
  bool GroupedBySuffixes() const { return m_bBySuffixes; }

 private:
  bool OrderAndGroup(const CRequestFlags* pFlags, unsigned nThreads, CProgressSink* pProgress);
  bool OrderAndFill(WindowGroups& groups, const LargeVector<std::uint64_t>& isFirst, SumRange range,
                    unsigned nThreads, const CRequestFlags* pFlags, CProgressSink* pProgress);
  bool OrderBySum(WindowGroups& groups, SumRange range, bool bSmall);
  bool FillTable(const LargeVector<std::uint64_t>& isFirst, unsigned nThreads,
                 const CRequestFlags* pFlags, CProgressSink* pProgress);
  bool AllocateTable(const LargeVector<std::uint64_t>& isFirst);
  // Whether two threads may fill the table's halves apart.
  bool FillsInHalves() const;

  const std::uint8_t* m_pBytes = nullptr;
  std::uint32_t m_nLength = 0;
  std::uint32_t m_nWindow = 0;
  LargeVector<std::uint32_t> m_visit;
  LargeVector<std::uint64_t> m_sameAsPrevious;
  std::vector<SumCount> m_sums;
  mutable std::mutex m_contentMutex;
  mutable std::atomic<const std::uint32_t*> m_pContentOf{nullptr};
  mutable bool m_bContentTried = false;
  mutable LargeVector<std::uint32_t> m_contentOf;
  CContentTable m_table;
  std::uint32_t m_nDistinct = 0;  // contents in the table
  bool m_bBySuffixes = false;
};

}  // namespace zentor
