// The system's differences on POSIX.
#include "tests/test_system/system.h"

namespace zentor_test {

const bool kPosixSystem = true;
const char* const kTextLineEnd = "\n";

std::string PathForProgram(const std::string& strPath) {
  return strPath;
}

}  // namespace zentor_test
