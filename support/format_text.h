// printf-style formatting into a std::string, and the format check that the
// compiler can apply to such functions.
#pragma once

#include <cstdarg>
#include <string>

// Lets the compiler check a printf-style format (argument nFormat) against the
// arguments from nFirst on. A compiler matter, not a platform one: compilers
// without the attribute simply check nothing.
#if defined(__GNUC__)
#define ZENTOR_PRINTF_FORMAT(nFormat, nFirst) __attribute__((format(printf, nFormat, nFirst)))
#else
#define ZENTOR_PRINTF_FORMAT(nFormat, nFirst)
#endif

namespace zentor {

// strText := the text that std::vsnprintf makes of the format and the
// arguments, whole. False (and an empty text) when the format fails. The
// attribute lets callers' formats be checked where they are written.
ZENTOR_PRINTF_FORMAT(2, 0)
bool FormatTextList(std::string& strText, const char* pszFormat, std::va_list args);

// The text that std::snprintf makes of the format and the arguments, whole.
ZENTOR_PRINTF_FORMAT(1, 2) std::string FormatText(const char* pszFormat, ...);

}  // namespace zentor
