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

}  // namespace

bool SegmentArray::Allocate(std::uint32_t nCapacity) {
  std::unique_ptr<std::uint32_t[]> pNew(new (std::nothrow) std::uint32_t[nCapacity]());
  if (!pNew) return false;
  m_pnLengths = std::move(pNew);
  m_nCapacity = nCapacity;
  m_nCount = 0;
  return true;
}

bool SegmentArray::Append(std::uint32_t nLength) {
  if (m_nCount == m_nCapacity) {
    const std::uint32_t nCapacity = GrownCapacity(m_nCapacity);
    if (nCapacity == m_nCapacity) return false;
    std::unique_ptr<std::uint32_t[]> pNew(new (std::nothrow) std::uint32_t[nCapacity]());
    if (!pNew) return false;
    std::copy(m_pnLengths.get(), m_pnLengths.get() + m_nCount, pNew.get());
    m_pnLengths = std::move(pNew);
    m_nCapacity = nCapacity;
  }
  m_pnLengths[m_nCount++] = nLength;
  return true;
}
