// Names as the JSON and HTML outputs show them: those outputs are UTF-8, but a
// file name is any bytes. Valid UTF-8 sequences are kept; every byte that does
// not belong to one becomes U+FFFD, the replacement character.
#pragma once

#include <string>
#include <string_view>

namespace zentor {

std::string ValidUtf8(std::string_view text);

// The byte continues a UTF-8 sequence (10xxxxxx).
inline bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

}  // namespace zentor
