// Profile (INI) access on Windows through the system's private profile calls.
// The checks before the calls keep both systems alike: a null file name would
// otherwise reach the system's own WIN.INI.
#include "platform/profile.h"

#include <windows.h>

#include "platform/profile_text.h"

namespace zentor {

unsigned long GetProfileText(const char* pszSection, const char* pszKey, const char* pszDefault,
                             char* pszBuffer, unsigned long nSize, const char* pszFile) {
  if (pszBuffer == nullptr || nSize == 0) return 0;
  if (pszSection == nullptr || pszKey == nullptr || pszFile == nullptr) {
    return CopyProfileValue(ProfileDefault(pszDefault), pszBuffer, nSize);
  }
  return GetPrivateProfileStringA(pszSection, pszKey, pszDefault, pszBuffer, nSize, pszFile);
}

bool WriteProfileText(const char* pszSection, const char* pszKey, const char* pszValue,
                      const char* pszFile) {
  if (pszFile == nullptr || !IsWritableProfileEntry(pszSection, pszKey, pszValue)) return false;
  return WritePrivateProfileStringA(pszSection, pszKey, pszValue, pszFile) != FALSE;
}

}  // namespace zentor
