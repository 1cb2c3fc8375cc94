// Memory for big buffers in large pages where the system offers them:
// touching a fresh large page costs one fault instead of 512.
#pragma once

#include <cstddef>

namespace zentor {

// Memory of at least nBytes, or null: fresh pages are zero, a kept mapping
// handed out again holds what its last user left. Null always where the
// system has no large pages to offer (the caller then uses the heap).
void* AllocateLargePages(std::size_t nBytes);
// Frees what AllocateLargePages gave, with the same size.
void FreeLargePages(void* p, std::size_t nBytes);
// The bytes of freed buffers kept for a later request of the same size:
// address space that holds no live data and is given back before any
// request that none of them fits.
std::size_t KeptLargePageBytes();

}  // namespace zentor
