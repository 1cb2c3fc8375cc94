// How much memory the machine can still give this process, so that a run can
// refuse a file it cannot hold before taking the memory, instead of being
// ended by the system when memory runs out.
#pragma once

#include <cstdint>

namespace zentor {

// The bytes that can still be taken: Linux: the kernel's estimate of memory
// available without swapping (MemAvailable), and no more than the process's
// address-space limit allows beyond what it maps (freed buffers kept for
// reuse do not count: they are given back before a request they do not fit);
// Windows: the available physical memory. False when it cannot be told.
bool GetAvailableMemory(std::uint64_t& nBytes);

// Called once before a run starts its threads. Under an address-space limit
// (Linux) the C library's allocator keeps to one pool: otherwise every thread
// may reserve a pool of its own (64 MiB of address space each) or not,
// depending on how much of the limit is left, so that a higher limit could
// leave less room for a file than a lower one. Does nothing elsewhere.
void KeepReservationsWithinLimit();

}  // namespace zentor
