// Report folder and report file on Linux: a private per-user folder below
// $TMPDIR or /tmp, checked before use, and files created without following
// links.
#include "platform/temp_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zentor {
namespace {

std::string BaseTempFolder() {
  const char* pszTmp = std::getenv("TMPDIR");
  std::string strBase = (pszTmp != nullptr && pszTmp[0] != '\0') ? pszTmp : "/tmp";
  while (strBase.size() > 1 && strBase.back() == '/') strBase.pop_back();
  return strBase;
}

// What the user can do about a report folder that is refused.
const char kFolderAdvice[] = " (remove it, or set TMPDIR to another folder)";

// Checks that the folder is one that only this user can reach.
bool CheckPrivateFolder(const std::string& strFolder, std::string& strMessage) {
  struct stat st {};
  if (lstat(strFolder.c_str(), &st) != 0) {
    strMessage = "Unable to use temporary folder: " + strFolder + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    strMessage = "Temporary folder is not a folder (or is a link): " + strFolder + kFolderAdvice;
    return false;
  }
  if (st.st_uid != getuid()) {
    strMessage = "Temporary folder belongs to another user: " + strFolder + kFolderAdvice;
    return false;
  }
  if ((st.st_mode & 077) != 0) {
    strMessage = "Temporary folder is open to other users: " + strFolder + kFolderAdvice;
    return false;
  }
  return true;
}

}  // namespace

bool GetTempFolder(std::string& strFolder, std::string& strMessage) {
  std::string strBase = BaseTempFolder();
  if (strBase.back() != '/') strBase += '/';
  const std::string strPrivate = strBase + "zentor-" + std::to_string(getuid());
  if (mkdir(strPrivate.c_str(), 0700) != 0 && errno != EEXIST) {
    strMessage =
        "Unable to create temporary folder: " + strPrivate + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (!CheckPrivateFolder(strPrivate, strMessage)) return false;
  strFolder = strPrivate;
  return true;
}

namespace {

// nMode: the mode of a file that is created, before the umask.
std::FILE* OpenReportFile(const char* pszPath, int nCreateFlags, mode_t nMode) {
  if (pszPath == nullptr) return nullptr;
  const int nFile = open(pszPath, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | nCreateFlags, nMode);
  if (nFile < 0) return nullptr;
  std::FILE* pFile = fdopen(nFile, "w");
  if (pFile == nullptr) close(nFile);
  return pFile;
}

}  // namespace

std::FILE* CreateReportFile(const char* pszPath) {
  return OpenReportFile(pszPath, O_CREAT | O_TRUNC, 0666);
}

std::FILE* CreateNewReportFile(const char* pszPath, bool& bNameTaken) {
  std::FILE* pFile = OpenReportFile(pszPath, O_CREAT | O_EXCL, 0600);
  bNameTaken = pFile == nullptr && errno == EEXIST;
  // Locked as a claimed output is (platform/output_claim.h), so that another
  // run given this path refuses it while this run writes it.
  if (pFile != nullptr) flock(fileno(pFile), LOCK_EX | LOCK_NB);
  return pFile;
}

}  // namespace zentor
