// Available memory on Windows: the available physical memory.
#include "platform/memory.h"

#include <windows.h>

namespace zentor {

bool GetAvailableMemory(std::uint64_t& nBytes) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return false;
  nBytes = status.ullAvailPhys;
  return true;
}

void KeepReservationsWithinLimit() {}

}  // namespace zentor
