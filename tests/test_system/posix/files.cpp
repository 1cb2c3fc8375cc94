// Files made for tests on POSIX.
#include "tests/test_system/files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace zentor_test {
namespace {

// Builds a chain of 200-letter folders too deep to be named by one path, and lowers the file size
// limit; the destructors undo both. Descend and Remove work from folder descriptors, one name at a
// time, and the same kLevels bounds making and removing. With a PATH_MAX of 4096 this is 20 + 2 =
// 22 levels, and 22 * 201 = 4422 characters exceed the limit.
constexpr int kLevels = PATH_MAX / 200 + 2;

const char* LevelName() {
  static const std::string strLevel(200, 'd');
  return strLevel.c_str();
}

// Makes the folder below nParent, closes nParent and opens the new folder.
int Descend(int nParent, const char* pszName) {
  // A failure is passed on as -1, which ends the constructor's loop.
  if (nParent < 0) return -1;
  mkdirat(nParent, pszName, 0700);
  const int nFolder = openat(nParent, pszName, O_DIRECTORY | O_RDONLY);
  close(nParent);
  return nFolder;
}

// A folder must be empty before AT_REMOVEDIR can take it, so the deepest goes first.
void Remove(int nParent, const char* pszName, int nBelow) {
  const int nFolder = openat(nParent, pszName, O_DIRECTORY | O_RDONLY);
  if (nFolder >= 0) {
    if (nBelow > 0) Remove(nFolder, LevelName(), nBelow - 1);
    close(nFolder);
  }
  unlinkat(nParent, pszName, AT_REMOVEDIR);
}

}  // namespace

CUnlistableFolder::CUnlistableFolder(const std::string& strParent, const std::string& strName)
    : m_strParent(strParent), m_strName(strName) {
  int nFolder = Descend(open(strParent.c_str(), O_DIRECTORY | O_RDONLY), strName.c_str());
  for (int i = 0; i < kLevels && nFolder >= 0; ++i) nFolder = Descend(nFolder, LevelName());
  m_bMade = nFolder >= 0;
  if (nFolder >= 0) close(nFolder);
}

CUnlistableFolder::~CUnlistableFolder() {
  const int nParent = open(m_strParent.c_str(), O_DIRECTORY | O_RDONLY);
  if (nParent < 0) return;
  Remove(nParent, m_strName.c_str(), kLevels);
  close(nParent);
}

std::string CUnlistableFolder::FirstUnlistable() const {
  // PATH_MAX counts the closing null, so a path of exactly that many characters is already too
  // long.
  std::string strPath = m_strParent + "/" + m_strName;
  while (strPath.size() < PATH_MAX) strPath += "/" + std::string(LevelName());
  return strPath;
}

bool MakeNamedPipe(const std::string& strPath) {
  return mkfifo(strPath.c_str(), 0600) == 0;
}

bool MarkFile(const std::string&, bool) {
  return true;
}

CFileSizeLimit::CFileSizeLimit(unsigned long long nBytes) {
  struct rlimit previous {};
  if (getrlimit(RLIMIT_FSIZE, &previous) != 0) return;
  m_nPrevious = previous.rlim_cur;
  struct rlimit limited = previous;
  // Only the soft limit moves, so the destructor can raise it again without privileges.
  limited.rlim_cur = nBytes;
  // Ignored before the limit falls, since SIGXFSZ would by default end the process at the first
  // write beyond it.
  m_pfnPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
  m_bApplied = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

CFileSizeLimit::~CFileSizeLimit() {
  struct rlimit current {};
  if (getrlimit(RLIMIT_FSIZE, &current) == 0) {
    current.rlim_cur = m_nPrevious;
    setrlimit(RLIMIT_FSIZE, &current);
  }
  std::signal(SIGXFSZ, m_pfnPreviousHandler);
}

long CurrentUserId() {
  return static_cast<long>(getuid());
}

}  // namespace zentor_test
