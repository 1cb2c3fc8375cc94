// Buffers of the text string: allocation without exceptions, the shared empty
// text used when construction obtains no buffer, and joining pieces of text
// into one new buffer. Used only by the support module's own sources.
#pragma once

#include <climits>
#include <cstddef>
#include <initializer_list>

namespace zentor {

// Longest text a string may hold: positions and counts are int.
inline constexpr std::size_t kMaxTextLength = INT_MAX - 1;

// A stretch of characters that need not be zero-terminated.
struct TextPiece {
  const char* text;
  std::size_t length;
};

// A buffer for nLength characters and the terminating zero, or null when it
// cannot be obtained or the length is too large.
char* AllocateText(std::size_t nLength);

// Releases a buffer from AllocateText; the shared empty text and null are
// left alone.
void ReleaseText(char* pszText);

// The one-byte empty text that stands in when no buffer could be obtained.
char* SharedEmptyText();

// A new buffer holding the pieces one after the other, zero-terminated; null
// when it cannot be obtained. The pieces may lie in any buffer, as none is
// released here.
char* JoinPieces(std::initializer_list<TextPiece> pieces);

// The length of a text, or 0 for null.
std::size_t LengthOf(const char* pszText);

// The line as TrimLine would leave it: up to the first CR or LF, without
// leading and trailing blanks and tabs. Null gives an empty piece.
TextPiece TrimmedLine(const char* pszLine);

}  // namespace zentor
