// Writing a file once, whole or not at all.
#include "batch/write_once.h"

#include <cstdio>

#include "platform/file_system.h"

namespace zentor {

WriteOnceResult WriteFileOnce(const char* pszPath, const void* pData, std::size_t nSize) {
  if (FileExists(pszPath)) return WriteOnceResult::kExisted;
  std::FILE* pFile = std::fopen(pszPath, "wb");
  if (pFile == nullptr) return WriteOnceResult::kFailed;
  const std::size_t nWritten = std::fwrite(pData, 1, nSize, pFile);
  // The close flushes the last bytes: its failure is a short write as well.
  const bool bClosed = std::fclose(pFile) == 0;
  if (nWritten == nSize && bClosed) return WriteOnceResult::kWritten;
  std::remove(pszPath);
  return WriteOnceResult::kFailed;
}

}  // namespace zentor
