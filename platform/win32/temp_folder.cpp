// Report folder and report file on Windows: the user's temporary folder and a
// file opened in text mode.
#include "platform/temp_folder.h"

#include <windows.h>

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
  std::FILE* pFile = nullptr;
  if (fopen_s(&pFile, pszPath, "w") != 0) return nullptr;
  return pFile;
}

}  // namespace zentor
