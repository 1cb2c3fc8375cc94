// How much memory the machine can still give this process, so that a run can
// refuse a file it cannot hold before taking the memory, instead of being
// ended by the system when memory runs out.
#pragma once

#include <cstdint>

namespace zentor {

// The bytes that can still be taken: Linux: the kernel's estimate of memory
// available without swapping (MemAvailable), and no more than the process's
// address-space limit allows; Windows: the available physical memory. False
// when it cannot be told.
bool GetAvailableMemory(std::uint64_t& nBytes);

}  // namespace zentor
