// Bucketed open addressing: a window's home bucket and tag come from its mixed
// fingerprint; a full bucket overflows into the next one.
#include "engine/content_table.h"

#include <cstring>
#include <new>
#include <vector>

namespace zentor {

bool CContentTable::Allocate(std::uint32_t nCount) {
  // At most 85 % of the slots in use keeps overflow rare.
  const std::uint64_t nBuckets = std::uint64_t{nCount} * 100 / (85 * kSlots) + 1;
  // About eight filter bits per window, at least 64.
  unsigned nFilterBits = 6;
  while (nFilterBits < 32 && (std::uint64_t{1} << nFilterBits) < std::uint64_t{nCount} * 8)
    ++nFilterBits;
  m_nFilterShift = 32 - nFilterBits;
  try {
    m_pSlots.assign(nBuckets * kSlots, 0);
    m_filter.assign((std::size_t{1} << nFilterBits) / 64, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_nBuckets = static_cast<std::uint32_t>(nBuckets);
  return true;
}

void CContentTable::Insert(std::uint64_t nMixed, std::uint32_t nOffset) {
  const auto nBit = static_cast<std::uint32_t>((nMixed & 0xFFFFFFFFu) >> m_nFilterShift);
  m_filter[nBit >> 6] |= std::uint64_t{1} << (nBit & 63);
  const std::uint64_t nEntry = Tag(nMixed) << 32 | nOffset;
  for (std::uint32_t b = Home(nMixed);; b = (b + 1 == m_nBuckets) ? 0 : b + 1) {
    std::uint64_t* pBucket = &m_pSlots[std::uint64_t{b} * kSlots];
    for (unsigned s = 0; s < kSlots; ++s) {
      if (pBucket[s] == 0) {
        pBucket[s] = nEntry;
        return;
      }
    }
  }
}

// Calls visit(offset) for every window whose tag equals the query's, in
// probing order, until visit returns true (that offset is the answer) or an
// empty slot ends the probe (kNone).
template <class Visit>
std::uint32_t CContentTable::Probe(std::uint64_t nMixed, const Visit& visit) const {
  if (!MayHold(nMixed)) return kNone;
  const std::uint64_t nTag = Tag(nMixed);
  for (std::uint32_t b = Home(nMixed);; b = (b + 1 == m_nBuckets) ? 0 : b + 1) {
    const std::uint64_t* pBucket = &m_pSlots[std::uint64_t{b} * kSlots];
    for (unsigned s = 0; s < kSlots; ++s) {
      const std::uint64_t nEntry = pBucket[s];
      if (nEntry == 0) return kNone;
      const auto nOffset = static_cast<std::uint32_t>(nEntry);
      if ((nEntry >> 32) == nTag && visit(nOffset)) return nOffset;
    }
  }
}

std::uint32_t CContentTable::Find(std::uint64_t nMixed, const std::uint8_t* pQuery,
                                  const std::uint8_t* pFile, std::uint32_t nWindow) const {
  return Probe(nMixed, [&](std::uint32_t nOffset) {
    return std::memcmp(pFile + nOffset, pQuery, nWindow) == 0;
  });
}

std::uint32_t CContentTable::Candidate(std::uint64_t nMixed) const {
  std::uint32_t nFound = kNone;
  bool bSeveral = false;
  Probe(nMixed, [&](std::uint32_t nOffset) {
    bSeveral = nFound != kNone;
    nFound = nOffset;
    return bSeveral;
  });
  return bSeveral ? kSeveral : nFound;
}

void CContentTable::Candidates(const std::uint64_t* anMixed, std::uint32_t nCount,
                               std::uint32_t* anCandidate, CandidateRoom& room) const {
  // Regions of about one page of buckets: the queries of one region then
  // share their address translations as well as their cache lines.
  unsigned nBits = 0;
  while (nBits < 20 && (Bytes() >> nBits) > 4096) ++nBits;
  const std::uint32_t nRegions = 1u << nBits;
  std::vector<std::uint32_t>& starts = room.starts;
  LargeVector<CandidateRoom::Query>& sorted = room.sorted;
  starts.assign(nRegions + 1, 0);
  sorted.resize(nCount);
  const auto region = [&](std::uint64_t m) { return nBits == 0 ? 0u : Region(m, nBits); };
  for (std::uint32_t i = 0; i < nCount; ++i) ++starts[region(anMixed[i]) + 1];
  for (std::uint32_t r = 1; r <= nRegions; ++r) starts[r] += starts[r - 1];
  for (std::uint32_t i = 0; i < nCount; ++i) sorted[starts[region(anMixed[i])]++] = {anMixed[i], i};
  // Queries that the filter lets through, with their buckets fetched ahead.
  std::uint32_t nKept = 0;
  for (std::uint32_t j = 0; j < nCount; ++j) {
    if (MayHold(sorted[j].nMixed)) {
      sorted[nKept++] = sorted[j];
    } else {
      anCandidate[sorted[j].nIndex] = kNone;
    }
  }
  for (std::uint32_t j = 0; j < nKept; ++j) {
    if (j + 8 < nKept) Prefetch(sorted[j + 8].nMixed);
    anCandidate[sorted[j].nIndex] = Candidate(sorted[j].nMixed);
  }
}

}  // namespace zentor
