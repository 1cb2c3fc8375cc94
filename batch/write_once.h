// Writing a file once: the bytes go to a new file unless something already
// exists at the path, which is never replaced. Used for the manual, which both
// programs write into the settings folder and then open or point to.
#pragma once

#include <cstddef>

namespace zentor {

enum class WriteOnceResult {
  kExisted,  // something was there already: nothing written
  kWritten,  // the file was created with every byte
  kFailed,   // not created, or not written whole (then removed again)
};

WriteOnceResult WriteFileOnce(const char* pszPath, const void* pData, std::size_t nSize);

}  // namespace zentor
