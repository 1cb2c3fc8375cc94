// File system helpers on Linux.
#include "platform/file_system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zentor {
namespace {

std::string HomeFolder() {
  const char* pszHome = std::getenv("HOME");
  if (pszHome != nullptr && pszHome[0] != '\0') return pszHome;
  const passwd* pUser = getpwuid(getuid());
  return (pUser != nullptr && pUser->pw_dir != nullptr) ? pUser->pw_dir : "";
}

// The configuration base folder as the desktop conventions name it; relative
// values of $XDG_CONFIG_HOME are not valid and are ignored.
std::string ConfigFolder() {
  const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
  if (pszConfig != nullptr && pszConfig[0] == '/') return pszConfig;
  const std::string strHome = HomeFolder();
  return strHome.empty() ? "" : strHome + "/.config";
}

// The system's text for an error number. strerror_r, unlike strerror, may be
// called from several threads at once; it comes in two forms (the GNU one
// gives the text, the XSI one fills the buffer), and the overloads take both.
[[maybe_unused]] const char* ErrorText(const char* pszText, const char*) {
  return pszText;
}
[[maybe_unused]] const char* ErrorText(int nResult, const char* pszBuffer) {
  return nResult == 0 ? pszBuffer : "Unknown error";
}
std::string ErrorText(int nError) {
  char szBuffer[256] = "";
  return ErrorText(strerror_r(nError, szBuffer, sizeof szBuffer), szBuffer);
}

bool IsFolder(const std::string& strPath) {
  struct stat st {};
  return stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool FileExists(const char* pszPath) {
  return pszPath != nullptr && access(pszPath, F_OK) == 0;
}

PathKind GetPathKind(const char* pszPath) {
  struct stat st {};
  if (pszPath == nullptr || stat(pszPath, &st) != 0) return PathKind::kMissing;
  if (S_ISREG(st.st_mode)) return PathKind::kFile;
  return S_ISDIR(st.st_mode) ? PathKind::kFolder : PathKind::kOther;
}

bool GetFileIdentity(const char* pszPath, FileIdentity& identity) {
  struct stat st {};
  if (pszPath == nullptr || stat(pszPath, &st) != 0) return false;
  identity.nVolume = static_cast<std::uint64_t>(st.st_dev);
  identity.nFile = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool IsSameFile(const char* pszA, const char* pszB) {
  struct stat a {};
  struct stat b {};
  if (pszA == nullptr || pszB == nullptr || stat(pszA, &a) != 0 || stat(pszB, &b) != 0) {
    return false;
  }
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool CreateFolder(const char* pszPath) {
  return pszPath != nullptr && mkdir(pszPath, 0700) == 0;
}

bool GetAppDataFolder(std::string& strFolder) {
  std::string strConfig = ConfigFolder();
  while (strConfig.size() > 1 && strConfig.back() == '/') strConfig.pop_back();
  if (strConfig.empty()) return false;
  if (!IsFolder(strConfig)) CreateFolder(strConfig.c_str());
  if (!IsFolder(strConfig)) return false;
  strFolder = strConfig;
  return true;
}

bool GetFileLength(const char* pszPath, std::int64_t& nLength) {
  struct stat st {};
  if (pszPath == nullptr || stat(pszPath, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  nLength = static_cast<std::int64_t>(st.st_size);
  return true;
}

std::string FileProblem(const char* pszPath) {
  struct stat st {};
  if (pszPath == nullptr) return ErrorText(EINVAL);
  if (stat(pszPath, &st) != 0) return ErrorText(errno);
  if (S_ISDIR(st.st_mode)) return ErrorText(EISDIR);
  if (!S_ISREG(st.st_mode)) return "Not a regular file";
  const int nFile = open(pszPath, O_RDONLY | O_CLOEXEC);
  if (nFile < 0) return ErrorText(errno);
  close(nFile);
  return "";
}

}  // namespace zentor
