// Binary streams on Windows: the C run-time's _setmode.
#include "platform/binary_stream.h"

#include <fcntl.h>
#include <io.h>

namespace zentor {

void SetBinaryMode(std::FILE* pStream) {
  _setmode(_fileno(pStream), _O_BINARY);
}

}  // namespace zentor
