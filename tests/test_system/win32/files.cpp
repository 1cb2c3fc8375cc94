// Files made for tests on Windows: the attributes are set; what POSIX alone
// has is not made.
#include "tests/test_system/files.h"

#include <windows.h>

namespace zentor_test {

CUnlistableFolder::CUnlistableFolder(const std::string& strParent, const std::string& strName)
    : m_strParent(strParent), m_strName(strName) {}

CUnlistableFolder::~CUnlistableFolder() = default;

std::string CUnlistableFolder::FirstUnlistable() const {
  return std::string();
}

bool MakeNamedPipe(const std::string&) {
  return false;
}

bool MarkFile(const std::string& strPath, bool bSystem) {
  const DWORD dwAttributes = bSystem ? FILE_ATTRIBUTE_SYSTEM : FILE_ATTRIBUTE_HIDDEN;
  return SetFileAttributesA(strPath.c_str(), dwAttributes) != 0;
}

CFileSizeLimit::CFileSizeLimit(unsigned long long) {}

CFileSizeLimit::~CFileSizeLimit() = default;

long CurrentUserId() {
  return -1;
}

}  // namespace zentor_test
