// Bucketed open addressing: a window's home line and tag come from its mixed
// fingerprint; a full line overflows into the next one.
#include "engine/content_table.h"

#include <cstring>
#include <new>
#include <vector>

namespace zentor {

bool CContentTable::Allocate(std::uint32_t nCount) {
  // At most 85 % of the slots in use keeps overflow rare.
  std::uint64_t nLines = std::uint64_t{nCount} * 100 / (85 * kSlots) + 2;
  nLines += nLines & 1;
  // About eight filter bits per window, at least 64.
  unsigned nFilterBits = 6;
  while (nFilterBits < 32 && (std::uint64_t{1} << nFilterBits) < std::uint64_t{nCount} * 8)
    ++nFilterBits;
  m_nFilterShift = 32 - nFilterBits;
  try {
    m_lines.assign(nLines, Line{});
    m_filter.assign((std::size_t{1} << nFilterBits) / 64, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_nLines = static_cast<std::uint32_t>(nLines);
  return true;
}

bool CContentTable::Place(std::uint64_t nMixed, std::uint32_t nOffset, std::uint32_t nEnd,
                          bool bWrap) {
  const std::uint8_t nTag = Tag(nMixed);
  for (std::uint32_t b = Home(nMixed);;) {
    Line& line = m_lines[b];
    for (unsigned s = 0; s < kSlots; ++s) {
      if (line.anTag[s] == 0) {
        line.anTag[s] = nTag;
        line.anOffset[s] = nOffset;
        return true;
      }
    }
    if (++b == nEnd) {
      if (!bWrap) return false;
      b = 0;
    }
  }
}

void CContentTable::Insert(std::uint64_t nMixed, std::uint32_t nOffset) {
  MarkFilter(nMixed);
  Place(nMixed, nOffset, m_nLines, true);
}

void CContentTable::InsertInHalf(const TableEntry& entry, std::vector<TableEntry>& deferred) {
  MarkFilter(entry.nMixed);
  const std::uint32_t nEnd = Half(entry.nMixed) == 0 ? m_nLines / 2 : m_nLines;
  if (!Place(entry.nMixed, entry.nOffset, nEnd, false)) deferred.push_back(entry);
}

// Calls visit(offset) for every content whose tag equals the query's, in
// probing order, until visit returns true (that content is the answer) or an
// empty slot ends the probe (kNone).
template <class Visit>
std::uint32_t CContentTable::Probe(std::uint64_t nMixed, const Visit& visit) const {
  if (!MayHold(nMixed)) return kNone;
  const std::uint8_t nTag = Tag(nMixed);
  for (std::uint32_t b = Home(nMixed);; b = (b + 1 == m_nLines) ? 0 : b + 1) {
    const Line& line = m_lines[b];
    for (unsigned s = 0; s < kSlots; ++s) {
      if (line.anTag[s] == 0) return kNone;
      if (line.anTag[s] == nTag && visit(line.anOffset[s])) return line.anOffset[s];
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
  // Regions of about one page of lines: the queries of one region then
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
  // Queries that the filter lets through, with their lines fetched ahead.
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
