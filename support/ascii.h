// Character tests and case folding that every module shares: only the ASCII
// letters fold and only blank and tab count as blanks, whatever the locale, so
// that names, filters and settings compare the same on every system.
#pragma once

namespace zentor {

// A to Z become a to z; every other byte, also above 127, stays as it is.
constexpr char AsciiToLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// a to z become A to Z; every other byte, also above 127, stays as it is.
constexpr char AsciiToUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True for a blank or a tab, the characters that trimming removes.
constexpr bool IsBlankOrTab(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace zentor
