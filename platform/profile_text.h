// The text side of the profile (INI) layout, shared by the profile access of
// both systems: finding a value in a file's text, editing that text, and the
// rules both systems apply before a call reaches the file.
#pragma once

#include <string>
#include <string_view>

namespace zentor {

// Finds the value of the key in the first section of that name (names
// compared without regard to ASCII case; blanks around names and values
// dropped). Lines that begin with ';' or '#' are comments.
bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string& strValue);

// Gives the text with the key set to the value (value non-null), the key
// removed (value null) or the section removed (key null). Untouched lines stay
// byte for byte; new lines end like the text's first line (LF when it has
// none).
std::string EditProfileText(std::string_view text, const char* pszSection, const char* pszKey,
                            const char* pszValue);

// False when a write could not keep the layout: null section, a line break in
// any part, '=' in the key or ']' in the section.
bool IsWritableProfileEntry(const char* pszSection, const char* pszKey, const char* pszValue);

// Copies a value into a caller's buffer as the profile read does: cut to
// size - 1 characters, zero-terminated; gives the number of characters copied.
unsigned long CopyProfileValue(std::string_view value, char* pszBuffer, unsigned long nSize);

// The default of a read: empty for null, trailing blanks removed.
std::string ProfileDefault(const char* pszDefault);

}  // namespace zentor
