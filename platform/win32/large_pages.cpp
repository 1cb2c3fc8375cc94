// Large pages need a privilege that ordinary users lack, so big buffers stay
// on the heap here.
#include "platform/large_pages.h"

namespace zentor {

void* AllocateLargePages(std::size_t /*nBytes*/) {
  return nullptr;
}
void FreeLargePages(void* /*p*/, std::size_t /*nBytes*/) {}
std::size_t KeptLargePageBytes() {
  return 0;
}

}  // namespace zentor
