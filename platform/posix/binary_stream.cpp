// Binary streams on POSIX systems: every stream already is one.
#include "platform/binary_stream.h"

namespace zentor {

void SetBinaryMode(std::FILE* pStream) {
  (void)pStream;
}

}  // namespace zentor
