// Quoting one argument of a Windows command line.
#include "tests/test_system/process.h"

namespace zentor_test {

std::string QuoteWindowsArgument(const std::string& strArgument) {
  std::string strQuoted = "\"";
  std::size_t nBackslashes = 0;
  for (char c : strArgument) {
    if (c == '\\') {
      ++nBackslashes;
      continue;
    }
    strQuoted.append(c == '"' ? nBackslashes * 2 + 1 : nBackslashes, '\\');
    nBackslashes = 0;
    strQuoted += c;
  }
  strQuoted.append(nBackslashes * 2, '\\');
  return strQuoted + "\"";
}

}  // namespace zentor_test
