// The environment of a test's own process: setting and removing variables,
// with the old values put back at the end, and the names of the variables
// that choose the temporary folder on this system.
#pragma once

#include <string>
#include <vector>

namespace zentor_test {

void SetEnvironment(const char* pszName, const std::string& strValue);
void UnsetEnvironment(const char* pszName);

// The variables that name the temporary folder: TMPDIR on POSIX, TMP and
// TEMP on Windows.
std::vector<const char*> TemporaryFolderVariables();

// Sets environment variables for one test and puts the old values back.
class EnvironmentOverride {
 public:
  EnvironmentOverride() = default;
  ~EnvironmentOverride() { Restore(); }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

  void Set(const char* pszName, const std::string& strValue);
  void Unset(const char* pszName);
  void Restore();

 private:
  struct Saved {
    std::string strName;
    bool bWasSet;
    std::string strValue;
  };
  void Remember(const char* pszName);
  std::vector<Saved> m_saved;
};

}  // namespace zentor_test
