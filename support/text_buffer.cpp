// Buffers of the text string: non-throwing allocation, the shared empty text
// and joining pieces into one buffer.
#include "support/text_buffer.h"

#include <cstring>
#include <new>

#include "support/ascii.h"

namespace zentor {

namespace {

// ReleaseText recognises this array by its address, since it must not reach delete[].
char g_szSharedEmpty[1] = {'\0'};

}  // namespace

char* AllocateText(std::size_t nLength) {
  if (nLength > kMaxTextLength) return nullptr;
  return new (std::nothrow) char[nLength + 1];
}

void ReleaseText(char* pszText) {
  if (pszText != g_szSharedEmpty) delete[] pszText;
}

char* SharedEmptyText() {
  return g_szSharedEmpty;
}

char* JoinPieces(std::initializer_list<TextPiece> pieces) {
  std::size_t nTotal = 0;
  for (const TextPiece& piece : pieces) {
    // Subtracting keeps the test free of wrap-around: nTotal never exceeds kMaxTextLength, whereas
    // a sum of lengths could overflow.
    if (piece.length > kMaxTextLength - nTotal) return nullptr;
    nTotal += piece.length;
  }
  char* pszJoined = AllocateText(nTotal);
  if (pszJoined == nullptr) return nullptr;
  char* pszOut = pszJoined;
  for (const TextPiece& piece : pieces) {
    // An empty piece may carry a null pointer, which memcpy must not receive even for zero bytes.
    if (piece.length > 0) std::memcpy(pszOut, piece.text, piece.length);
    pszOut += piece.length;
  }
  *pszOut = '\0';
  return pszJoined;
}

std::size_t LengthOf(const char* pszText) {
  return pszText ? std::strlen(pszText) : 0;
}

TextPiece TrimmedLine(const char* pszLine) {
  if (pszLine == nullptr) return {"", 0};
  const std::size_t nCut = std::strcspn(pszLine, "\r\n");
  std::size_t nStart = 0;
  while (nStart < nCut && IsBlankOrTab(pszLine[nStart])) ++nStart;
  std::size_t nEnd = nCut;
  while (nEnd > nStart && IsBlankOrTab(pszLine[nEnd - 1])) --nEnd;
  // The piece points into pszLine, so it lasts only as long as that buffer. For "  ab \r\n", nCut
  // is 5, nStart 2 and nEnd 4, giving "ab" with length 2.
  return {pszLine + nStart, nEnd - nStart};
}

}  // namespace zentor
