// Bucketed open addressing: a window's home bucket and tag come from its mixed
// fingerprint; a full bucket overflows into the next one.
#include "engine/content_table.h"

#include <cstring>
#include <new>

bool CContentTable::Allocate(std::uint32_t nCount) {
  // At most 85 % of the slots in use keeps overflow rare.
  const std::uint64_t nBuckets = std::uint64_t{nCount} * 100 / (85 * kSlots) + 1;
  try {
    m_pSlots.assign(nBuckets * kSlots, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_nBuckets = static_cast<std::uint32_t>(nBuckets);
  return true;
}

void CContentTable::Insert(std::uint64_t nMixed, std::uint32_t nOffset) {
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

std::uint32_t CContentTable::Find(std::uint64_t nMixed, const std::uint8_t* pQuery,
                                  const std::uint8_t* pFile, std::uint32_t nWindow) const {
  const std::uint64_t nTag = Tag(nMixed);
  for (std::uint32_t b = Home(nMixed);; b = (b + 1 == m_nBuckets) ? 0 : b + 1) {
    const std::uint64_t* pBucket = &m_pSlots[std::uint64_t{b} * kSlots];
    for (unsigned s = 0; s < kSlots; ++s) {
      const std::uint64_t nEntry = pBucket[s];
      if (nEntry == 0) return kNone;
      if ((nEntry >> 32) != nTag) continue;
      const auto nOffset = static_cast<std::uint32_t>(nEntry);
      if (std::memcmp(pFile + nOffset, pQuery, nWindow) == 0) return nOffset;
    }
  }
}
