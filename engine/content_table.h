// The distinct windows of the source, found by fingerprint: a hash table of
// the offsets of each content's first window in lines of one cache line, each
// line twelve offsets with a byte of fingerprint (its tag) for each. A look-up
// confirms every candidate by comparing the window's bytes, so its answer is
// exact.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/large_buffer.h"

namespace zentor {

// The working memory of CContentTable::Candidates, kept by its caller from one
// call to the next (each comparer has its own).
struct CandidateRoom {
  struct Query {
    std::uint64_t nMixed;
    std::uint32_t nIndex;
  };
  std::vector<std::uint32_t> starts;
  LargeVector<Query> sorted;
};

// One window to put into the table: its mixed fingerprint and offset.
struct TableEntry {
  std::uint64_t nMixed;
  std::uint32_t nOffset;
};

class CContentTable {
 public:
  // Room for nCount windows; false when the memory cannot be had.
  bool Allocate(std::uint32_t nCount);

  // Adds the content whose first window is at nOffset (the caller adds each
  // content once).
  // Entries may come from two threads at once when each keeps to its Half:
  // an entry whose probe would leave its half is kept in deferred, for
  // Insert once both threads are done.
  void Insert(std::uint64_t nMixed, std::uint32_t nOffset);
  void InsertInHalf(const TableEntry& entry, std::vector<TableEntry>& deferred);
  // Which half of the table an entry belongs to, 0 or 1.
  static unsigned Half(std::uint64_t nMixed) { return static_cast<unsigned>((nMixed >> 31) & 1); }
  // Whether the table is large enough for its halves to be filled apart.
  bool Halves() const { return m_filter.size() >= 2; }

  // The offset in pFile of the first window of the content that holds the
  // same n bytes as the query, or kNone.
  std::uint32_t Find(std::uint64_t nMixed, const std::uint8_t* pQuery, const std::uint8_t* pFile,
                     std::uint32_t nWindow) const;

  // The first window's offset of the one content whose tag equals the
  // query's (its bytes not compared), kNone when no content has that tag,
  // kSeveral when more do.
  std::uint32_t Candidate(std::uint64_t nMixed) const;

  // Candidates of many queries at once, taken region by region of the table
  // so that each region's lines stay in the cache while it is served.
  // anCandidate[i] receives the candidate of anMixed[i]; room is working
  // memory (it throws std::bad_alloc when that cannot grow).
  void Candidates(const std::uint64_t* anMixed, std::uint32_t nCount, std::uint32_t* anCandidate,
                  CandidateRoom& room) const;

  // Starts loading what a look-up of the query reads: its filter word and its
  // first line.
  void Prefetch(std::uint64_t nMixed) const {
    __builtin_prefetch(&m_filter[FilterBit(nMixed) >> 6]);
    __builtin_prefetch(&m_lines[Home(nMixed)]);
  }
  // The same for inserting the entry, which writes both.
  void PrefetchInsert(std::uint64_t nMixed) const {
    __builtin_prefetch(&m_filter[FilterBit(nMixed) >> 6], 1);
    __builtin_prefetch(&m_lines[Home(nMixed)], 1);
  }

  // Which of 2^nBits equal regions of the table a window's home line lies
  // in; regions follow one another in the order of their numbers.
  static std::uint32_t Region(std::uint64_t nMixed, unsigned nBits) {
    return static_cast<std::uint32_t>((nMixed & 0xFFFFFFFFu) >> (32 - nBits));
  }

  std::uint64_t Bytes() const { return std::uint64_t{m_nLines} * sizeof(Line); }

  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static constexpr std::uint32_t kSeveral = 0xFFFFFFFEu;

 private:
  static constexpr unsigned kSlots = 12;
  // Tags first, then the offsets: 12 + 4 + 48 bytes. A tag of 0 marks an
  // empty slot; a line fills from its first slot on.
  struct alignas(64) Line {
    std::uint8_t anTag[kSlots];
    std::uint32_t nUnused;
    std::uint32_t anOffset[kSlots];
  };

  std::uint32_t Home(std::uint64_t nMixed) const {
    return static_cast<std::uint32_t>(((nMixed & 0xFFFFFFFFu) * m_nLines) >> 32);
  }
  static std::uint8_t Tag(std::uint64_t nMixed) {
    const auto nTag = static_cast<std::uint8_t>(nMixed >> 56);
    return nTag == 0 ? 1 : nTag;
  }
  // Puts the entry into the first empty slot from its home line on, up to
  // line nEnd (exclusive; then it wraps to 0 when nEnd is the table's end);
  // false when it reached nEnd first.
  bool Place(std::uint64_t nMixed, std::uint32_t nOffset, std::uint32_t nEnd, bool bWrap);
  template <class Visit>
  std::uint32_t Probe(std::uint64_t nMixed, const Visit& visit) const;

  // A bit per slice of the fingerprints' low halves, set when some window of
  // the table falls in it: most windows the table lacks are told by one bit,
  // and queries in region order read these bits in order.
  std::uint32_t FilterBit(std::uint64_t nMixed) const {
    return static_cast<std::uint32_t>((nMixed & 0xFFFFFFFFu) >> m_nFilterShift);
  }
  void MarkFilter(std::uint64_t nMixed) {
    const std::uint32_t nBit = FilterBit(nMixed);
    m_filter[nBit >> 6] |= std::uint64_t{1} << (nBit & 63);
  }
  bool MayHold(std::uint64_t nMixed) const {
    const std::uint32_t nBit = FilterBit(nMixed);
    return (m_filter[nBit >> 6] >> (nBit & 63)) & 1;
  }

  LargeVector<Line> m_lines;
  std::uint32_t m_nLines = 0;  // even, so that each half is whole lines
  LargeVector<std::uint64_t> m_filter;
  unsigned m_nFilterShift = 32;
};

}  // namespace zentor
