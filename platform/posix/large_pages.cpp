// Anonymous mappings advised to use transparent huge pages, aligned to 2 MiB
// so that whole huge pages fit.
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

std::size_t Rounded(std::size_t nBytes) {
  return (nBytes + kHuge - 1) / kHuge * kHuge;
}

}  // namespace

namespace zentor {

void* AllocateLargePages(std::size_t nBytes) {
  const std::size_t nSize = Rounded(nBytes);
  if (nSize < nBytes) return nullptr;
  void* p =
      mmap(nullptr, nSize + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto nAddress = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t nAligned = (nAddress + kHuge - 1) / kHuge * kHuge;
  if (nAligned > nAddress) munmap(p, nAligned - nAddress);
  const std::size_t nTail = kHuge - (nAligned - nAddress);
  if (nTail > 0) munmap(reinterpret_cast<void*>(nAligned + nSize), nTail);
  void* pAligned = reinterpret_cast<void*>(nAligned);
#ifdef MADV_HUGEPAGE
  madvise(pAligned, nSize, MADV_HUGEPAGE);
#endif
  return pAligned;
}

void FreeLargePages(void* p, std::size_t nBytes) {
  munmap(p, Rounded(nBytes));
}

}  // namespace zentor
