// A folder that the test process cannot list, whoever runs it (POSIX only):
// a chain of folders whose path is longer than the system accepts, so that
// opening the deepest one by its path fails even for the superuser. Made and
// removed through folder descriptors, which have no such limit.
#pragma once

#ifndef _WIN32

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace zentor_test {

class CUnlistableFolder {
 public:
  // Makes the chain as the folder strName of strParent.
  CUnlistableFolder(const std::string& strParent, const std::string& strName)
      : m_strParent(strParent), m_strName(strName) {
    int nFolder = Descend(open(strParent.c_str(), O_DIRECTORY | O_RDONLY), strName.c_str());
    for (int i = 0; i < kLevels && nFolder >= 0; ++i) nFolder = Descend(nFolder, LevelName());
    if (nFolder >= 0) close(nFolder);
  }
  ~CUnlistableFolder() {
    const int nParent = open(m_strParent.c_str(), O_DIRECTORY | O_RDONLY);
    if (nParent < 0) return;
    Remove(nParent, m_strName.c_str(), kLevels);
    close(nParent);
  }
  CUnlistableFolder(const CUnlistableFolder&) = delete;
  CUnlistableFolder& operator=(const CUnlistableFolder&) = delete;

  // The first folder of the chain whose path is too long to be opened.
  std::string FirstUnlistable() const {
    std::string strPath = m_strParent + "/" + m_strName;
    while (strPath.size() < PATH_MAX) strPath += "/" + std::string(LevelName());
    return strPath;
  }

 private:
  static constexpr int kLevels = PATH_MAX / 200 + 2;
  static const char* LevelName() {
    static const std::string strLevel(200, 'd');
    return strLevel.c_str();
  }

  // Makes the folder below nParent, closes nParent and opens the new folder.
  static int Descend(int nParent, const char* pszName) {
    if (nParent < 0) return -1;
    mkdirat(nParent, pszName, 0700);
    const int nFolder = openat(nParent, pszName, O_DIRECTORY | O_RDONLY);
    close(nParent);
    return nFolder;
  }

  static void Remove(int nParent, const char* pszName, int nBelow) {
    const int nFolder = openat(nParent, pszName, O_DIRECTORY | O_RDONLY);
    if (nFolder >= 0) {
      if (nBelow > 0) Remove(nFolder, LevelName(), nBelow - 1);
      close(nFolder);
    }
    unlinkat(nParent, pszName, AT_REMOVEDIR);
  }

  std::string m_strParent;
  std::string m_strName;
};

}  // namespace zentor_test

#endif
