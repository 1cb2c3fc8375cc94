// Output claims on Linux: open(2) without following a link, the file's
// device and inode, and flock(2).
#include "platform/output_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zentor {

namespace {

// The reason an open failed; a link at the path is named as such rather than
// by the system's "Too many levels of symbolic links".
std::string OpenFailure(const char* pszPath, int nError) {
  struct stat st {};
  if (nError == ELOOP && lstat(pszPath, &st) == 0 && S_ISLNK(st.st_mode)) {
    return "a symbolic link, which outputs do not follow";
  }
  return std::strerror(nError);
}

}  // namespace

bool COutputClaim::Open(const char* pszPath, std::string& strReason) {
  Release(false);
  m_strPath = pszPath != nullptr ? pszPath : "";
  const int nFlags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC;
  int nFile = open(m_strPath.c_str(), nFlags | O_CREAT | O_EXCL, 0666);
  m_bCreated = nFile >= 0;
  // O_NONBLOCK: a pipe that nobody reads fails at once instead of waiting.
  if (nFile < 0 && errno == EEXIST) nFile = open(m_strPath.c_str(), nFlags | O_NONBLOCK);
  struct stat st {};
  if (nFile < 0 || fstat(nFile, &st) != 0) {
    strReason = OpenFailure(m_strPath.c_str(), errno);
    if (nFile >= 0) close(nFile);
    return false;
  }
  m_bOpen = true;
  m_nHandle = nFile;
  m_bRegular = S_ISREG(st.st_mode);
  m_nDevice = static_cast<std::uint64_t>(st.st_dev);
  m_nFile = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool COutputClaim::Lock(std::string& strReason) {
  if (!m_bOpen || !m_bRegular) return true;
  if (flock(static_cast<int>(m_nHandle), LOCK_EX | LOCK_NB) == 0) return true;
  // A file system without locks leaves the file unlocked rather than unusable.
  if (errno != EWOULDBLOCK) return true;
  strReason = "another run is writing it";
  return false;
}

void COutputClaim::Release(bool bRemoveCreated) {
  if (!m_bOpen) return;
  close(static_cast<int>(m_nHandle));
  if (bRemoveCreated && m_bCreated) unlink(m_strPath.c_str());
  m_bOpen = false;
  m_bCreated = false;
  m_nHandle = -1;
}

}  // namespace zentor
