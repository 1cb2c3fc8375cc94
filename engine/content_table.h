// The distinct windows of the source, found by fingerprint: a hash table of
// (tag, offset) pairs in buckets of one cache line. A look-up confirms every
// candidate by comparing the window's bytes, so its answer is exact.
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

class CContentTable {
 public:
  // Room for nCount windows; false when the memory cannot be had.
  bool Allocate(std::uint32_t nCount);

  // Adds the window at nOffset of the table's file (the caller adds each
  // distinct window once).
  void Insert(std::uint64_t nMixed, std::uint32_t nOffset);

  // The offset of a window of the table's file with the same n bytes as the
  // query, or kNone.
  std::uint32_t Find(std::uint64_t nMixed, const std::uint8_t* pQuery, const std::uint8_t* pFile,
                     std::uint32_t nWindow) const;

  // The offset of the one window whose tag equals the query's (its bytes not
  // compared), kNone when no window has that tag, kSeveral when more do.
  std::uint32_t Candidate(std::uint64_t nMixed) const;

  // Candidates of many queries at once, taken region by region of the table
  // so that each region's buckets stay in the cache while it is served.
  // anCandidate[i] receives the candidate of anMixed[i]; room is working
  // memory (it throws std::bad_alloc when that cannot grow).
  void Candidates(const std::uint64_t* anMixed, std::uint32_t nCount, std::uint32_t* anCandidate,
                  CandidateRoom& room) const;

  // Starts loading the query's first bucket into the cache.
  void Prefetch(std::uint64_t nMixed) const { __builtin_prefetch(&m_pSlots[Home(nMixed) * 8]); }

  // Which of 2^nBits equal regions of the table a window's home bucket lies
  // in; regions follow one another in the order of their numbers.
  static std::uint32_t Region(std::uint64_t nMixed, unsigned nBits) {
    return static_cast<std::uint32_t>((nMixed & 0xFFFFFFFFu) >> (32 - nBits));
  }

  std::uint64_t Bytes() const { return std::uint64_t{m_nBuckets} * 64; }

  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static constexpr std::uint32_t kSeveral = 0xFFFFFFFEu;

 private:
  static constexpr unsigned kSlots = 8;  // per bucket: 8 x 8 bytes, one cache line
  std::uint32_t Home(std::uint64_t nMixed) const {
    return static_cast<std::uint32_t>(((nMixed & 0xFFFFFFFFu) * m_nBuckets) >> 32);
  }
  static std::uint64_t Tag(std::uint64_t nMixed) { return (nMixed >> 32) | 1u; }
  template <class Visit>
  std::uint32_t Probe(std::uint64_t nMixed, const Visit& visit) const;

  // A bit per slice of the fingerprints' low halves, set when some window of
  // the table falls in it: most windows the table lacks are told by one bit,
  // and queries in region order read these bits in order.
  bool MayHold(std::uint64_t nMixed) const {
    const auto nBit = static_cast<std::uint32_t>((nMixed & 0xFFFFFFFFu) >> m_nFilterShift);
    return (m_filter[nBit >> 6] >> (nBit & 63)) & 1;
  }

  LargeVector<std::uint64_t> m_pSlots;  // tag << 32 | offset; 0 when empty
  std::uint32_t m_nBuckets = 0;
  LargeVector<std::uint64_t> m_filter;
  unsigned m_nFilterShift = 32;
};

}  // namespace zentor
