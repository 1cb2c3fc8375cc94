// The installed functions for large buffers, and the heap behind them.
#include "engine/large_buffer.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zentor {

namespace {

constexpr std::size_t kLarge = std::size_t{1} << 20;

std::atomic<LargeAllocateFn> g_pAllocate{nullptr};
std::atomic<LargeFreeFn> g_pFree{nullptr};

// A buffer remembers whether it came from the installed functions, so that
// installing them later never hands heap memory to them. The header sits just
// before the buffer, which starts on a cache line: tables laid out in lines of
// 64 bytes then touch one line per look-up.
struct Header {
  LargeFreeFn pFree;
  std::size_t nBytes;  // of the whole block
  void* pBlock;
};
constexpr std::size_t kAlign = 64;

}  // namespace

void SetLargeBufferFunctions(LargeAllocateFn pAllocate, LargeFreeFn pFree) {
  g_pAllocate.store(pAllocate);
  g_pFree.store(pFree);
}

void* AllocateLarge(std::size_t nBytes) {
  const std::size_t nTotal = nBytes + sizeof(Header) + kAlign;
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
  const auto nStart = reinterpret_cast<std::uintptr_t>(pBlock) + sizeof(Header);
  auto* pData = reinterpret_cast<char*>((nStart + kAlign - 1) / kAlign * kAlign);
  Header header{bInstalled ? pFree : nullptr, nTotal, pBlock};
  std::memcpy(pData - sizeof(Header), &header, sizeof(Header));
  return pData;
}

void FreeLarge(void* p, std::size_t /*nBytes*/) {
  if (p == nullptr) return;
  Header header;
  std::memcpy(&header, static_cast<char*>(p) - sizeof(Header), sizeof(Header));
  if (header.pFree != nullptr) {
    header.pFree(header.pBlock, header.nBytes);
  } else {
    std::free(header.pBlock);
  }
}

}  // namespace zentor
