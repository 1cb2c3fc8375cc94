// Setting environment variables for a test and putting them back.
#include "tests/test_system/environment.h"

#include <cstdlib>

namespace zentor_test {

// Each change first saves the variable's present state, so Restore can undo the changes newest
// first and a variable changed twice ends with its oldest value.
void EnvironmentOverride::Set(const char* pszName, const std::string& strValue) {
  Remember(pszName);
  SetEnvironment(pszName, strValue);
}

void EnvironmentOverride::Unset(const char* pszName) {
  Remember(pszName);
  UnsetEnvironment(pszName);
}

void EnvironmentOverride::Restore() {
  for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
    if (it->bWasSet) {
      SetEnvironment(it->strName.c_str(), it->strValue);
    } else {
      UnsetEnvironment(it->strName.c_str());
    }
  }
  m_saved.clear();
}

void EnvironmentOverride::Remember(const char* pszName) {
  const char* pszOld = std::getenv(pszName);
  // An unset variable is told apart from one set to an empty string, and the text is copied
  // because a later change may invalidate getenv's pointer.
  m_saved.push_back({pszName, pszOld != nullptr, pszOld != nullptr ? pszOld : ""});
}

}  // namespace zentor_test
