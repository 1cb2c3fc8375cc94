// Writing a file once: the bytes go to a new file unless something already
// exists at the path, which is never replaced. Used for the manual, which both
// programs write into the settings folder and then open or point to.
#pragma once

#include <cstddef>

namespace zentor {

// The manual's file name; the version in it keeps other versions' files apart.
inline constexpr char MANUAL_FILE_NAME[] = "ZentorManual.V1.3.rtf";

enum class WriteOnceResult {
  kExisted,  // something was there already: nothing written
  kWritten,  // the file was created with every byte
  kFailed,   // not created, or not written whole (then removed again)
};

WriteOnceResult WriteFileOnce(const char* pszPath, const void* pData, std::size_t nSize);

}  // namespace zentor
