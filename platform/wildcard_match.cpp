// Windows-style wildcard matching of one file name against one name pattern.
#include "platform/wildcard_match.h"

#include <cstring>
#include <string>

#include "support/ascii.h"

namespace zentor {
namespace {

// Greedy matching that goes back only to the latest star: linear in practice,
// and never worse than name length times pattern length.
bool MatchFrom(const char* pszName, const char* pszPattern) {
  const char* pszStarPattern = nullptr;
  const char* pszStarName = nullptr;
  while (*pszName != '\0') {
    if (*pszPattern == '*') {
      pszStarPattern = ++pszPattern;
      pszStarName = pszName;
    } else if (*pszPattern != '\0' &&
               (*pszPattern == '?' || AsciiToLower(*pszPattern) == AsciiToLower(*pszName))) {
      ++pszPattern;
      ++pszName;
    } else if (pszStarPattern != nullptr) {
      pszPattern = pszStarPattern;
      pszName = ++pszStarName;
    } else {
      return false;
    }
  }
  while (*pszPattern == '*') ++pszPattern;
  return *pszPattern == '\0';
}

}  // namespace

bool MatchWildcard(const char* pszName, const char* pszPattern) {
  if (pszName == nullptr || pszPattern == nullptr) return false;
  if (MatchFrom(pszName, pszPattern)) return true;
  const std::size_t nLength = std::strlen(pszPattern);
  if (nLength < 2 || pszPattern[nLength - 2] != '.' || pszPattern[nLength - 1] != '*') return false;
  const std::string strStem(pszPattern, nLength - 2);
  return MatchFrom(pszName, strStem.c_str());
}

}  // namespace zentor
