// Report folder and report file on Windows: the user's temporary folder and a
// file opened in text mode.
#include "platform/temp_folder.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace zentor {

bool GetTempFolder(std::string& strFolder, std::string& strMessage) {
  char szFolder[260] = {};
  const DWORD dwLength = GetTempPathA(sizeof szFolder, szFolder);
  if (dwLength == 0 || dwLength >= sizeof szFolder) {
    strMessage = "Unable to find the temporary folder.";
    return false;
  }
  strFolder.assign(szFolder, dwLength);
  return true;
}

std::FILE* CreateReportFile(const char* pszPath) {
  if (pszPath == nullptr) return nullptr;
  // Shared, since the run's own claim on the path (platform/output_claim.h)
  // holds it open as well.
  return _fsopen(pszPath, "w", _SH_DENYNO);
}

std::FILE* CreateNewReportFile(const char* pszPath, bool& bNameTaken) {
  bNameTaken = false;
  if (pszPath == nullptr) return nullptr;
  HANDLE hFile = CreateFileA(pszPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    const DWORD dwError = GetLastError();
    bNameTaken = dwError == ERROR_FILE_EXISTS || dwError == ERROR_ALREADY_EXISTS;
    return nullptr;
  }
  const int nFile = _open_osfhandle(reinterpret_cast<intptr_t>(hFile), _O_WRONLY | _O_TEXT);
  if (nFile < 0) {
    CloseHandle(hFile);
    return nullptr;
  }
  std::FILE* pFile = _fdopen(nFile, "w");
  if (pFile == nullptr) _close(nFile);
  return pFile;
}

}  // namespace zentor
