// Growth of the segment array.
#include "engine/segment_array.h"

#include <algorithm>
#include <new>

namespace zentor {

namespace {

// Capacity 1 gives 2, since a tenth more rounds down to 1, and 100 gives 110. The sum is made in
// 64 bits and capped at UINT32_MAX, so it cannot wrap; at that cap the capacity comes back
// unchanged.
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

bool SegmentArray::Allocate(std::uint32_t nNewCapacity, bool bPlaces) {
  std::unique_ptr<std::uint32_t[]> pNewLengths(new (std::nothrow) std::uint32_t[nNewCapacity]());
  if (!pNewLengths) return false;
  std::unique_ptr<SegmentPlace[]> pNewPlaces;
  if (bPlaces) {
    pNewPlaces.reset(new (std::nothrow) SegmentPlace[nNewCapacity]());
    if (!pNewPlaces) return false;
  }
  // Both allocations have succeeded by now, so a failure above leaves the old array and its count
  // untouched.
  pnLengths = std::move(pNewLengths);
  // Without bPlaces this stores null and frees earlier places; Append takes that null as the sign
  // to keep none.
  pPlaces = std::move(pNewPlaces);
  nCapacity = nNewCapacity;
  nCount = 0;
  return true;
}

bool SegmentArray::Append(std::uint32_t nLength, SegmentPlace place) {
  if (nCount == nCapacity) {
    const std::uint32_t nGrown = GrownCapacity(nCapacity);
    // No growth is possible at the 32-bit limit.
    if (nGrown == nCapacity) return false;
    std::unique_ptr<std::uint32_t[]> pNewLengths = Grown(pnLengths.get(), nCount, nGrown);
    if (!pNewLengths) return false;
    if (pPlaces) {
      std::unique_ptr<SegmentPlace[]> pNewPlaces = Grown(pPlaces.get(), nCount, nGrown);
      if (!pNewPlaces) return false;
      // The larger length array already exists here, so nothing can fail between the two moves and
      // both arrays keep the same capacity.
      pPlaces = std::move(pNewPlaces);
    }
    pnLengths = std::move(pNewLengths);
    nCapacity = nGrown;
  }
  if (pPlaces) pPlaces[nCount] = place;
  pnLengths[nCount++] = nLength;
  return true;
}

}  // namespace zentor
