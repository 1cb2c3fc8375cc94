// Directory search on Linux: opendir/readdir with the Windows-style wildcard
// matcher applied to each name; attributes derived from the entry's type.
#include "platform/directory_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/wildcard_match.h"

namespace zentor {
namespace {

DIR* AsDir(void* pHandle) {
  return static_cast<DIR*>(pHandle);
}

// Fills the attributes from the entry's type. A link counts as what it points
// to, so a link to a file is a file; a link to a folder is marked so that tree
// walks leave it alone; a broken link is a device.
void DescribeEntry(int nFolder, const char* pszName, DirectoryEntry& entry) {
  entry.strName = pszName;
  entry.bHidden = pszName[0] == '.';
  entry.bSystem = false;
  entry.bCompressed = false;
  struct stat st {};
  bool bLink = false;
  if (fstatat(nFolder, pszName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    st.st_mode = 0;
  } else if (S_ISLNK(st.st_mode)) {
    bLink = true;
    struct stat target {};
    if (fstatat(nFolder, pszName, &target, 0) == 0) st = target;
  }
  entry.bFolder = S_ISDIR(st.st_mode);
  entry.bDevice = !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
  entry.bLinkedFolder = bLink && entry.bFolder;
}

}  // namespace

std::string FolderProblem(const char* pszFolder) {
  DIR* pDir = opendir(pszFolder != nullptr && pszFolder[0] != '\0' ? pszFolder : ".");
  if (pDir == nullptr) return std::strerror(errno);
  closedir(pDir);
  return "";
}

bool CDirectorySearch::Start(const char* pszPattern) {
  Close();
  if (pszPattern == nullptr) return false;
  const std::string strPattern(pszPattern);
  const std::size_t nSlash = strPattern.rfind('/');
  std::string strFolder = ".";
  if (nSlash != std::string::npos) strFolder = nSlash == 0 ? "/" : strPattern.substr(0, nSlash);
  m_strNamePattern = nSlash == std::string::npos ? strPattern : strPattern.substr(nSlash + 1);
  m_pHandle = opendir(strFolder.c_str());
  if (m_pHandle == nullptr) return false;
  m_bPending = ReadEntry(m_entryPending);
  if (!m_bPending) Close();
  return m_bPending;
}

void CDirectorySearch::Close() {
  if (m_pHandle != nullptr) closedir(AsDir(m_pHandle));
  m_pHandle = nullptr;
  m_bPending = false;
}

bool CDirectorySearch::ReadEntry(DirectoryEntry& entry) {
  if (m_pHandle == nullptr) return false;
  DIR* pDir = AsDir(m_pHandle);
  while (const dirent* pEntry = readdir(pDir)) {
    if (!MatchWildcard(pEntry->d_name, m_strNamePattern.c_str())) continue;
    DescribeEntry(dirfd(pDir), pEntry->d_name, entry);
    return true;
  }
  return false;
}

}  // namespace zentor
