// Anonymous mappings advised to use transparent huge pages, aligned to 2 MiB
// so that whole huge pages fit. A freed mapping is kept for a later request
// of the same size (the engine asks for many buffers of one size, one after
// the other), since touching fresh pages is what costs; a request that no
// kept mapping fits first returns them all, so keeping never raises the peak.
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

std::size_t Rounded(std::size_t nBytes) {
  return (nBytes + kHuge - 1) / kHuge * kHuge;
}

struct Mapping {
  void* p;
  std::size_t nSize;
};

std::mutex g_mutex;
std::vector<Mapping> g_kept;

// A kept mapping of exactly nSize bytes, or null after returning them all.
void* TakeKept(std::size_t nSize) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  for (std::size_t i = 0; i < g_kept.size(); ++i) {
    if (g_kept[i].nSize == nSize) {
      void* p = g_kept[i].p;
      g_kept.erase(g_kept.begin() + static_cast<long>(i));
      return p;
    }
  }
  for (const Mapping& m : g_kept) munmap(m.p, m.nSize);
  g_kept.clear();
  return nullptr;
}

}  // namespace

namespace zentor {

void* AllocateLargePages(std::size_t nBytes) {
  const std::size_t nSize = Rounded(nBytes);
  if (nSize < nBytes) return nullptr;
  if (void* pKept = TakeKept(nSize)) return pKept;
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
  const std::lock_guard<std::mutex> lock(g_mutex);
  try {
    g_kept.push_back({p, Rounded(nBytes)});
  } catch (const std::bad_alloc&) {
    munmap(p, Rounded(nBytes));
  }
}

std::size_t KeptLargePageBytes() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  std::size_t nBytes = 0;
  for (const Mapping& m : g_kept) nBytes += m.nSize;
  return nBytes;
}

}  // namespace zentor
