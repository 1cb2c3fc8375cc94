// What differs between the systems that the tests run on, for the few tests
// whose expectations differ: which system it is, the line end of text
// written by the C library, and how a path that the build gives is named to
// a started program.
#pragma once

#include <string>

namespace zentor_test {

// True on POSIX systems, false on Windows.
extern const bool kPosixSystem;

// "\n" on POSIX, "\r\n" where the C library's text mode writes that.
extern const char* const kTextLineEnd;

// A path of the build machine as a started program sees it: unchanged on
// POSIX; under Wine, a path from the Linux root becomes one on drive Z:.
std::string PathForProgram(const std::string& strPath);

}  // namespace zentor_test
