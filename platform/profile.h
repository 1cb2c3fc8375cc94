// Settings file access in the profile (INI) layout: a "[Section]" line, then
// "key=value" lines. Windows uses GetPrivateProfileStringA and
// WritePrivateProfileStringA; Linux reads and rewrites the file itself with
// the same layout and rules.
#pragma once

namespace zentor {

// Copies the value of the key into the buffer, cut to size - 1 characters and
// zero-terminated, and gives the number of characters copied. The default
// (null meaning empty, trailing blanks removed) is copied when the file, the
// section or the key is missing, or when the file, section or key name is
// null. Section and key names are matched without regard to ASCII case;
// blanks around a stored value are not part of it. Gives 0 and copies nothing
// when the buffer is null or its size is 0.
unsigned long GetProfileText(const char* pszSection, const char* pszKey, const char* pszDefault,
                             char* pszBuffer, unsigned long nSize, const char* pszFile);

// Sets the key's value: an existing key keeps its line, a new key is added at
// the end of its section, a new section at the end of the file (so a fresh
// file holds its keys in the order they were first written). A null value
// removes the key, a null key removes the whole section. False when the file
// name or section is null, when a name or value holds a line break (or the
// key a '=', the section a ']'), or when the file cannot be written; Linux
// replaces the file in one step, so a failure leaves it as it was.
bool WriteProfileText(const char* pszSection, const char* pszKey, const char* pszValue,
                      const char* pszFile);

}  // namespace zentor
