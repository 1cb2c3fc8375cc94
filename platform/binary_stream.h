// Standard streams that carry bytes, not text: on Windows the C run-time reads
// and writes them in text mode (CR LF becomes LF, and a Ctrl-Z ends the
// input), which would change the bytes of a file piped in.
#pragma once

#include <cstdio>

namespace zentor {

// Puts the stream into binary mode. Nothing to do on POSIX systems.
void SetBinaryMode(std::FILE* pStream);

}  // namespace zentor
