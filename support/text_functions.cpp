// Free functions on plain zero-terminated texts: trimming a line in place,
// finding a pattern, comparing with or without case, and measuring length.
#include <climits>
#include <cstring>

#include "support/ascii.h"
#include "support/text_buffer.h"
#include "support/text_string.h"

void TrimLine(char* pszLine) {
  if (pszLine == nullptr) return;
  const zentor::TextPiece line = zentor::TrimmedLine(pszLine);
  std::memmove(pszLine, line.text, line.length);
  pszLine[line.length] = '\0';
}

const char* FindText(const char* pszText, const char* pszPattern) {
  if (pszText == nullptr || pszPattern == nullptr) return nullptr;
  if (pszPattern[0] == '\0') return pszText + std::strlen(pszText);
  // The first start position whose next characters equal the pattern; the
  // search stops there, so repeated searches through a text stay linear.
  return std::strstr(pszText, pszPattern);
}

char* FindText(char* pszText, const char* pszPattern) {
  return const_cast<char*>(FindText(static_cast<const char*>(pszText), pszPattern));
}

int CompareText(const char* pszA, const char* pszB, int bCaseSensitive, int nCount) {
  if (pszA == nullptr || pszB == nullptr) return pszA == pszB ? 1 : 0;
  const auto nLimit = static_cast<std::size_t>(nCount);
  for (std::size_t i = 0; nCount <= 0 || i < nLimit; ++i) {
    char a = pszA[i];
    char b = pszB[i];
    if (bCaseSensitive == 0) {
      a = zentor::AsciiToUpper(a);
      b = zentor::AsciiToUpper(b);
    }
    if (a != b) return 0;
    if (a == '\0') return 1;
  }
  return 1;
}

int TextLength(const char* pszText) {
  const std::size_t nLength = zentor::LengthOf(pszText);
  return nLength > INT_MAX ? INT_MAX : static_cast<int>(nLength);
}
