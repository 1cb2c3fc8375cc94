// printf-style formatting into a std::string of the exact length.
#include "support/format_text.h"

#include <cstdio>

namespace zentor {

bool FormatTextList(std::string& strText, const char* pszFormat, std::va_list args) {
  std::va_list copy;
  // Measuring uses up the copy, so args is still unread for the writing pass.
  va_copy(copy, args);
  const int nLength = std::vsnprintf(nullptr, 0, pszFormat, copy);
  va_end(copy);
  strText.assign(nLength > 0 ? static_cast<std::size_t>(nLength) : 0, '\0');
  // The size counts the terminating zero: for "%d" with 42, nLength is 2 and 3 bytes are written,
  // the last over the string's own zero.
  if (nLength > 0) std::vsnprintf(strText.data(), strText.size() + 1, pszFormat, args);
  return nLength >= 0;
}

std::string FormatText(const char* pszFormat, ...) {
  std::va_list args;
  va_start(args, pszFormat);
  std::string strText;
  FormatTextList(strText, pszFormat, args);
  va_end(args);
  return strText;
}

}  // namespace zentor
