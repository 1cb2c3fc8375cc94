// Where the engine's large working buffers come from: functions the program
// may install (the system can then back them with large pages, which makes
// touching fresh memory much cheaper), else the heap. Small requests always
// use the heap.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace zentor {

using LargeAllocateFn = void* (*)(std::size_t nBytes);
using LargeFreeFn = void (*)(void* p, std::size_t nBytes);

// Installs the functions for every later large buffer; both null restores the
// heap. Buffers keep the function that frees them, whenever they were made.
void SetLargeBufferFunctions(LargeAllocateFn pAllocate, LargeFreeFn pFree);

// Null when the memory cannot be had. When the installed function gives
// null, the heap is tried.
void* AllocateLarge(std::size_t nBytes);
void FreeLarge(void* p, std::size_t nBytes);

template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) {}  // NOLINT: rebinding keeps the source
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    void* p = AllocateLarge(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) { FreeLarge(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const {
    return true;
  }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace zentor
