// File helpers of the end-to-end test, over the Win32 API.
#include "tests/e2e/test_files.h"

#include <windows.h>
// Declarations that need the ones above.
#include <shlobj.h>

#include <cstdio>

// Binary mode keeps every byte as stored, so CR LF pairs reach SplitCrLfLines intact. After a read
// error the bytes read so far stay in strContent although the result is false.
bool ReadWholeFile(const std::string& strPath, std::string& strContent) {
  strContent.clear();
  FILE* pFile = std::fopen(strPath.c_str(), "rb");
  if (pFile == nullptr) return false;
  char buffer[65536];
  size_t nRead = 0;
  while ((nRead = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
    strContent.append(buffer, nRead);
  // fread returns 0 both at the end of the file and on an error; ferror tells the two apart and
  // must be asked while the file is still open.
  const bool bOk = std::ferror(pFile) == 0;
  std::fclose(pFile);
  return bOk;
}

namespace {

bool WriteBytes(const std::string& strPath, const void* pData, size_t nSize) {
  FILE* pFile = std::fopen(strPath.c_str(), "wb");
  if (pFile == nullptr) return false;
  // An empty vector may give a null pointer, so a size of 0 skips fwrite and leaves an empty file.
  bool bOk = nSize == 0 || std::fwrite(pData, 1, nSize, pFile) == nSize;
  // Buffered bytes may only reach the disk here, so a failed close counts as a failed write.
  // fclose stands first in the && so that it runs after a failed write too.
  bOk = std::fclose(pFile) == 0 && bOk;
  return bOk;
}

}  // namespace

bool WriteWholeFile(const std::string& strPath, const std::vector<std::uint8_t>& bytes) {
  return WriteBytes(strPath, bytes.data(), bytes.size());
}

bool WriteWholeFile(const std::string& strPath, const std::string& strContent) {
  return WriteBytes(strPath, strContent.data(), strContent.size());
}

bool FileExists(const std::string& strPath) {
  const DWORD dwAttributes = GetFileAttributesA(strPath.c_str());
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::vector<std::string> FindFileNames(const std::string& strPattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE hFind = FindFirstFileA(strPattern.c_str(), &found);
  if (hFind == INVALID_HANDLE_VALUE) return names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
  } while (FindNextFileA(hFind, &found));
  FindClose(hFind);
  return names;
}

bool DeleteMatchingFiles(const std::string& strPattern) {
  // FindFileNames returns bare names, so the folder is cut from the pattern with its backslash:
  // "C:\t\*.txt" gives "C:\t\".
  const size_t nSlash = strPattern.find_last_of('\\');
  const std::string strFolder = nSlash == std::string::npos ? "" : strPattern.substr(0, nSlash + 1);
  bool bOk = true;
  for (const std::string& strName : FindFileNames(strPattern)) {
    if (!DeleteFileA((strFolder + strName).c_str())) bOk = false;
  }
  return bOk;
}

bool MakeFolders(const std::string& strPath) {
  // Starting at index 3 passes over the root "C:\"; for "C:\a\b" the loop makes "C:\a" and the
  // call after it makes the last folder.
  for (size_t nSlash = strPath.find('\\', 3); nSlash != std::string::npos;
       nSlash = strPath.find('\\', nSlash + 1)) {
    // The result is ignored because the call also fails for a folder that already exists; the
    // attribute test at the end decides.
    CreateDirectoryA(strPath.substr(0, nSlash).c_str(), nullptr);
  }
  CreateDirectoryA(strPath.c_str(), nullptr);
  const DWORD dwAttributes = GetFileAttributesA(strPath.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the first
  // test a missing path would pass as a folder.
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool RemoveFolderTree(const std::string& strPath) {
  if (GetFileAttributesA(strPath.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  WIN32_FIND_DATAA found{};
  HANDLE hFind = FindFirstFileA((strPath + "\\*").c_str(), &found);
  if (hFind != INVALID_HANDLE_VALUE) {
    do {
      const std::string strName = found.cFileName;
      // Following "." would recurse without end, and ".." would climb out of the tree.
      if (strName == "." || strName == "..") continue;
      const std::string strChild = strPath + "\\" + strName;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveFolderTree(strChild);
      } else {
        // DeleteFileA refuses read-only files, so the attribute is cleared first.
        SetFileAttributesA(strChild.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(strChild.c_str());
      }
    } while (FindNextFileA(hFind, &found));
    FindClose(hFind);
  }
  // Failed deletions inside are not tracked: whatever stays keeps its folder from being removed,
  // and that failure passes up to the top call.
  return RemoveDirectoryA(strPath.c_str()) != FALSE;
}

std::string TempFolder() {
  char szFolder[MAX_PATH + 1] = {};
  const DWORD dwLength = GetTempPathA(sizeof(szFolder), szFolder);
  // When the buffer is too small, the return value is the size needed instead of the length
  // written.
  if (dwLength == 0 || dwLength > MAX_PATH) return std::string();
  std::string strFolder = szFolder;
  if (strFolder.back() != '\\') strFolder += '\\';
  return strFolder;
}

std::string CommonAppDataFolder() {
  char szFolder[MAX_PATH] = {};
  if (FAILED(
          SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, szFolder))) {
    return std::string();
  }
  std::string strFolder = szFolder;
  while (!strFolder.empty() && strFolder.back() == '\\') strFolder.pop_back();
  return strFolder;
}

bool SplitCrLfLines(const std::string& strText, std::vector<std::string>& lines) {
  lines.clear();
  size_t nStart = 0;
  while (nStart < strText.size()) {
    const size_t nEnd = strText.find("\r\n", nStart);
    const std::string strLine =
        strText.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
    // The search stopped at the first CR LF, so a CR or LF still inside the line is a bare one.
    if (strLine.find_first_of("\r\n") != std::string::npos) return false;
    lines.push_back(strLine);
    if (nEnd == std::string::npos) return false;  // the last line has no line end
    nStart = nEnd + 2;
  }
  return true;
}
