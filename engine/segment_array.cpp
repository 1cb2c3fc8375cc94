// Growth of the segment array.
#include "engine/segment_array.h"

#include <algorithm>
#include <new>

namespace {

std::uint32_t GrownCapacity(std::uint32_t nCapacity) {
  const auto nTenthMore = static_cast<std::uint64_t>(static_cast<double>(nCapacity) * 1.1);
  const std::uint64_t nGrown = std::max<std::uint64_t>(nTenthMore, std::uint64_t{nCapacity} + 1);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(nGrown, UINT32_MAX));
}

// A zeroed copy of the first nCount elements in an array of nCapacity.
template <typename T>
std::unique_ptr<T[]> Grown(const T* pOld, std::uint32_t nCount, std::uint32_t nCapacity) {
  std::unique_ptr<T[]> pNew(new (std::nothrow) T[nCapacity]());
  if (pNew) std::copy(pOld, pOld + nCount, pNew.get());
  return pNew;
}

}  // namespace

bool SegmentArray::Allocate(std::uint32_t nCapacity, bool bPlaces) {
  std::unique_ptr<std::uint32_t[]> pNew(new (std::nothrow) std::uint32_t[nCapacity]());
  if (!pNew) return false;
  std::unique_ptr<SegmentPlace[]> pPlaces;
  if (bPlaces) {
    pPlaces.reset(new (std::nothrow) SegmentPlace[nCapacity]());
    if (!pPlaces) return false;
  }
  m_pnLengths = std::move(pNew);
  m_pPlaces = std::move(pPlaces);
  m_nCapacity = nCapacity;
  m_nCount = 0;
  return true;
}

bool SegmentArray::Append(std::uint32_t nLength, SegmentPlace place) {
  if (m_nCount == m_nCapacity) {
    const std::uint32_t nCapacity = GrownCapacity(m_nCapacity);
    if (nCapacity == m_nCapacity) return false;
    std::unique_ptr<std::uint32_t[]> pNew = Grown(m_pnLengths.get(), m_nCount, nCapacity);
    if (!pNew) return false;
    if (m_pPlaces) {
      std::unique_ptr<SegmentPlace[]> pPlaces = Grown(m_pPlaces.get(), m_nCount, nCapacity);
      if (!pPlaces) return false;
      m_pPlaces = std::move(pPlaces);
    }
    m_pnLengths = std::move(pNew);
    m_nCapacity = nCapacity;
  }
  if (m_pPlaces) m_pPlaces[m_nCount] = place;
  m_pnLengths[m_nCount++] = nLength;
  return true;
}
