// Available memory on Linux: MemAvailable of /proc/meminfo, bounded by the
// address-space limit of the process less what it already maps.
#include "platform/memory.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/large_pages.h"

namespace zentor {
namespace {

// A line "Name:   123 kB" of a /proc file, in bytes.
bool ReadKilobytes(const char* pszFile, const char* pszName, std::uint64_t& nBytes) {
  std::FILE* pFile = std::fopen(pszFile, "r");
  if (pFile == nullptr) return false;
  char szLine[256];
  bool bFound = false;
  const std::size_t nName = std::strlen(pszName);
  while (!bFound && std::fgets(szLine, sizeof szLine, pFile) != nullptr) {
    unsigned long long nKilobytes = 0;
    // The name is passed with its colon, so a longer name with the same beginning does not match.
    // "MemAvailable:   2048 kB" gives 2097152 bytes.
    if (std::strncmp(szLine, pszName, nName) == 0 &&
        std::sscanf(szLine + nName, " %llu", &nKilobytes) == 1) {
      nBytes = nKilobytes * 1024;
      bFound = true;
    }
  }
  std::fclose(pFile);
  return bFound;
}

bool HasAddressSpaceLimit(rlimit& limit) {
  return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

}  // namespace

bool GetAvailableMemory(std::uint64_t& nBytes) {
  if (!ReadKilobytes("/proc/meminfo", "MemAvailable:", nBytes)) return false;
  rlimit limit{};
  std::uint64_t nMapped = 0;
  // Without a limit, or when VmSize cannot be read, the MemAvailable figure stands as it is.
  if (HasAddressSpaceLimit(limit) && ReadKilobytes("/proc/self/status", "VmSize:", nMapped)) {
    const std::uint64_t nKept = KeptLargePageBytes();
    // Both subtractions stop at zero, as unsigned values would otherwise wrap to huge ones. With a
    // 4 GiB limit and 1 GiB mapped after the deduction, 3 GiB are left, which replaces nBytes only
    // if smaller.
    nMapped = nMapped > nKept ? nMapped - nKept : 0;
    const std::uint64_t nLimit = limit.rlim_cur;
    const std::uint64_t nLeft = nLimit > nMapped ? nLimit - nMapped : 0;
    if (nLeft < nBytes) nBytes = nLeft;
  }
  return true;
}

void KeepReservationsWithinLimit() {
#if defined(__GLIBC__) && defined(M_ARENA_MAX)
  rlimit limit{};
  // Each further glibc arena reserves address space of its own, which counts against RLIMIT_AS
  // even while unused; a single arena avoids that, at the price of threads sharing it.
  if (HasAddressSpaceLimit(limit)) mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace zentor
