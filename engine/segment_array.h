// The lengths of the shared runs that exact passes find: unsigned 32-bit values
// with a count and a capacity. The batch run owns one for a whole run; each
// exact pass appends to it and may grow it. When asked for, the array also
// keeps where each run begins in the source and in the target, beside its
// length, for the outputs that show where the shared content lies.
#pragma once

#include <cstdint>
#include <memory>

namespace zentor {

// Where a shared run begins: its first byte in the source and in the target.
struct SegmentPlace {
  std::uint32_t nSource = 0;
  std::uint32_t nTarget = 0;
};

struct SegmentArray {
  std::unique_ptr<std::uint32_t[]> pnLengths;
  std::unique_ptr<SegmentPlace[]> pPlaces;  // null unless the places are kept
  std::uint32_t nCount = 0;
  std::uint32_t nCapacity = 0;

  // Replaces the array by nNewCapacity zeroed elements, with room for the places
  // when bPlaces. False when no memory.
  bool Allocate(std::uint32_t nNewCapacity, bool bPlaces = false);

  // Stores a length (and its place, when places are kept) after the last
  // one, growing the array by a tenth (at least one element) when it is full.
  // False, with nothing lost, when the larger array cannot be allocated.
  bool Append(std::uint32_t nLength, SegmentPlace place = {});
};

}  // namespace zentor
