// The two file-name matchers under any name and pattern: the directory
// search's wildcards checked against a plain table matcher, and the tree
// listing's filter for crashes and the rule that a name shorter than its
// filter never matches.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "batch/file_listing.h"
#include "platform/wildcard_match.h"
#include "tests/fuzz/fuzz_input.h"

using namespace zentor;  // the engine and batch names under test

namespace {

// "*" any run, "?" one character, ASCII letters without case: a table of
// which name suffixes match which pattern suffixes.
bool Plain(const std::string& strName, const std::string& strPattern) {
  const std::size_t nName = strName.size();
  const std::size_t nPattern = strPattern.size();
  std::vector<std::vector<bool>> match(nName + 1, std::vector<bool>(nPattern + 1, false));
  match[nName][nPattern] = true;
  for (std::size_t j = nPattern; j-- > 0;) {
    for (std::size_t i = nName + 1; i-- > 0;) {
      if (strPattern[j] == '*') {
        match[i][j] = match[i][j + 1] || (i < nName && match[i + 1][j]);
        continue;
      }
      if (i == nName) continue;
      const auto a = static_cast<unsigned char>(strName[i]);
      const auto b = static_cast<unsigned char>(strPattern[j]);
      const bool bSame =
          b == '?' || a == b || (a < 128 && b < 128 && std::tolower(a) == std::tolower(b));
      match[i][j] = bSame && match[i + 1][j + 1];
    }
  }
  return match[0][0];
}

// A pattern ending in ".*" also takes the names its stem takes.
bool PlainWithStem(const std::string& strName, const std::string& strPattern) {
  if (Plain(strName, strPattern)) return true;
  const std::size_t n = strPattern.size();
  return n >= 2 && strPattern.compare(n - 2, 2, ".*") == 0 &&
         Plain(strName, strPattern.substr(0, n - 2));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  zentor_fuzz::CFuzzInput input(pData, nSize);
  std::string strPattern = input.Text();
  std::string strName = input.Rest();
  if (strPattern.size() > 256 || strName.size() > 1024) return 0;  // the table grows as both
  strName = strName.c_str();  // the matchers take zero-terminated texts
  strPattern = strPattern.c_str();
  const bool bWildcard = zentor::MatchWildcard(strName.c_str(), strPattern.c_str());
  zentor_fuzz::Require(bWildcard == PlainWithStem(strName, strPattern),
                       "the wildcard match agrees with the plain matcher");
  for (zentor::PathForm form : {zentor::PathForm::Windows, zentor::PathForm::Posix}) {
    const bool bFilter = MatchFileName(strName.c_str(), strPattern.c_str(), form);
    const char* pszLeaf = std::strrchr(strName.c_str(), zentor::PathSeparator(form));
    const std::size_t nLeaf = std::strlen(pszLeaf != nullptr ? pszLeaf + 1 : strName.c_str());
    zentor_fuzz::Require(!bFilter || nLeaf >= std::strlen(strPattern.c_str()),
                         "no name shorter than its filter matches");
  }
  return 0;
}
