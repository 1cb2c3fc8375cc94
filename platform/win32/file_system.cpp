// File system helpers on Windows: the C run-time's _access, _mkdir and
// _stat64, and the shell's folder look-up.
#include "platform/file_system.h"

#include <direct.h>
#include <io.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zentor {

bool FileExists(const char* pszPath) {
  return pszPath != nullptr && _access(pszPath, 0) == 0;
}

namespace {

// The volume and file index of an existing file or folder; false when it
// cannot be opened for its attributes.
bool GetFileIdentity(const char* pszPath, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE hFile = CreateFileA(pszPath, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return false;
  const bool bKnown = GetFileInformationByHandle(hFile, &info) != 0;
  CloseHandle(hFile);
  return bKnown;
}

}  // namespace

PathKind GetPathKind(const char* pszPath) {
  struct _stat64 st {};
  if (pszPath == nullptr || _stat64(pszPath, &st) != 0) return PathKind::kMissing;
  if ((st.st_mode & _S_IFREG) != 0) return PathKind::kFile;
  return (st.st_mode & _S_IFDIR) != 0 ? PathKind::kFolder : PathKind::kOther;
}

bool GetFileIdentity(const char* pszPath, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (pszPath == nullptr || !GetFileIdentity(pszPath, info)) return false;
  identity.nVolume = info.dwVolumeSerialNumber;
  identity.nFile = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return true;
}

bool IsSameFile(const char* pszA, const char* pszB) {
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  if (pszA == nullptr || pszB == nullptr || !GetFileIdentity(pszA, a) ||
      !GetFileIdentity(pszB, b)) {
    return false;
  }
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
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

namespace {

// The C run-time's text for an error number; strerror_s, unlike strerror,
// may be called from several threads at once.
std::string ErrorText(int nError) {
  char szBuffer[256] = "";
  return strerror_s(szBuffer, sizeof szBuffer, nError) == 0 ? szBuffer : "Unknown error";
}

}  // namespace

std::string FileProblem(const char* pszPath) {
  struct _stat64 st {};
  if (pszPath == nullptr) return ErrorText(EINVAL);
  if (_stat64(pszPath, &st) != 0) return ErrorText(errno);
  if ((st.st_mode & _S_IFDIR) != 0) return ErrorText(EISDIR);
  if ((st.st_mode & _S_IFREG) == 0) return "Not a regular file";
  std::FILE* pFile = std::fopen(pszPath, "rb");
  if (pFile == nullptr) return ErrorText(errno);
  std::fclose(pFile);
  return "";
}

}  // namespace zentor
