// The system's differences on Windows (and under Wine).
#include "tests/test_system/system.h"

namespace zentor_test {

const bool kPosixSystem = false;
const char* const kTextLineEnd = "\r\n";

// Wine sees the Linux file system as drive Z:.
std::string PathForProgram(const std::string& strPath) {
  if (strPath.empty() || strPath[0] != '/') return strPath;
  std::string strWindows = "Z:" + strPath;
  for (char& c : strWindows) c = c == '/' ? '\\' : c;
  return strWindows;
}

}  // namespace zentor_test
