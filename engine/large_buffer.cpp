// The installed functions for large buffers, and the heap behind them.
#include "engine/large_buffer.h"

#include <atomic>
#include <cstdlib>

namespace zentor {

namespace {

constexpr std::size_t kLarge = std::size_t{1} << 20;

std::atomic<LargeAllocateFn> g_pAllocate{nullptr};
std::atomic<LargeFreeFn> g_pFree{nullptr};

// A buffer remembers whether it came from the installed functions, so that
// installing them later never hands heap memory to them.
struct Header {
  LargeFreeFn pFree;
  std::size_t nBytes;
  std::max_align_t align;
};

}  // namespace

void SetLargeBufferFunctions(LargeAllocateFn pAllocate, LargeFreeFn pFree) {
  g_pAllocate.store(pAllocate);
  g_pFree.store(pFree);
}

void* AllocateLarge(std::size_t nBytes) {
  const std::size_t nTotal = nBytes + offsetof(Header, align);
  if (nTotal < nBytes) return nullptr;
  const LargeAllocateFn pAllocate = g_pAllocate.load();
  const LargeFreeFn pFree = g_pFree.load();
  bool bInstalled = nTotal >= kLarge && pAllocate != nullptr && pFree != nullptr;
  void* pBlock = bInstalled ? pAllocate(nTotal) : nullptr;
  if (pBlock == nullptr) {
    bInstalled = false;
    pBlock = std::malloc(nTotal);
  }
  if (pBlock == nullptr) return nullptr;
  auto* pHeader = static_cast<Header*>(pBlock);
  pHeader->pFree = bInstalled ? pFree : nullptr;
  pHeader->nBytes = nTotal;
  return &pHeader->align;
}

void FreeLarge(void* p, std::size_t /*nBytes*/) {
  if (p == nullptr) return;
  auto* pHeader = reinterpret_cast<Header*>(static_cast<char*>(p) - offsetof(Header, align));
  if (pHeader->pFree != nullptr) {
    pHeader->pFree(pHeader, pHeader->nBytes);
  } else {
    std::free(pHeader);
  }
}

}  // namespace zentor
