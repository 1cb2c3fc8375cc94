// The lengths of the shared runs that exact passes find: unsigned 32-bit values
// with a count and a capacity. The batch run owns one for a whole run; each
// exact pass appends to it and may grow it.
#pragma once

#include <cstdint>
#include <memory>

struct SegmentArray {
  std::unique_ptr<std::uint32_t[]> m_pnLengths;
  std::uint32_t m_nCount = 0;
  std::uint32_t m_nCapacity = 0;

  // Replaces the array by nCapacity zeroed elements. False when no memory.
  bool Allocate(std::uint32_t nCapacity);

  // Stores a length after the last one, growing the array by a tenth (at
  // least one element) when it is full. False, with nothing lost, when the
  // larger array cannot be allocated.
  bool Append(std::uint32_t nLength);
};
