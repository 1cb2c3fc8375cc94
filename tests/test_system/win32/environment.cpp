// The environment on Windows: the C runtime's copy, which getenv reads, and
// the process's own, which started programs inherit, are both set.
#include "tests/test_system/environment.h"

#include <windows.h>

#include <cstdlib>

namespace zentor_test {

void SetEnvironment(const char* pszName, const std::string& strValue) {
  _putenv_s(pszName, strValue.c_str());
  SetEnvironmentVariableA(pszName, strValue.c_str());
}

void UnsetEnvironment(const char* pszName) {
  _putenv_s(pszName, "");
  SetEnvironmentVariableA(pszName, nullptr);
}

std::vector<const char*> TemporaryFolderVariables() {
  return {"TMP", "TEMP"};
}

}  // namespace zentor_test
