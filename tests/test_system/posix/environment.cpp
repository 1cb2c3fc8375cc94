// The environment on POSIX.
#include "tests/test_system/environment.h"

#include <cstdlib>

namespace zentor_test {

// Thin calls to setenv and unsetenv; the 1 lets a new value replace an existing one, which would
// otherwise be kept.
void SetEnvironment(const char* pszName, const std::string& strValue) {
  setenv(pszName, strValue.c_str(), 1);
}

void UnsetEnvironment(const char* pszName) {
  unsetenv(pszName);
}

std::vector<const char*> TemporaryFolderVariables() {
  return {"TMPDIR"};
}

}  // namespace zentor_test
