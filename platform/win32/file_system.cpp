// File system helpers on Windows: the C run-time's _access, _mkdir and
// _stat64, and the shell's folder look-up.
#include "platform/file_system.h"

#include <direct.h>
#include <io.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <windows.h>

namespace zentor {

bool FileExists(const char* pszPath) {
  return pszPath != nullptr && _access(pszPath, 0) == 0;
}

bool CreateFolder(const char* pszPath) {
  return pszPath != nullptr && _mkdir(pszPath) == 0;
}

bool GetAppDataFolder(std::string& strFolder) {
  char szFolder[MAX_PATH] = {};
  if (SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, szFolder) !=
      S_OK) {
    return false;
  }
  strFolder = szFolder;
  return !strFolder.empty();
}

bool GetFileLength(const char* pszPath, std::int64_t& nLength) {
  struct _stat64 st {};
  if (pszPath == nullptr || _stat64(pszPath, &st) != 0 || (st.st_mode & _S_IFREG) == 0) {
    return false;
  }
  nLength = st.st_size;
  return true;
}

}  // namespace zentor
