// Whole-file reading through the C library, with the length that the
// platform gives for the path.
#include "batch/file_bytes.h"

#include <new>

#include "platform/file_system.h"

namespace zentor {

bool CFileBytes::Open(const char* pszPath) {
  Close();
  m_nLength = 0;
  // The length comes first: it also tells that the path is a regular file,
  // which must be known before opening it (opening a pipe would wait).
  std::int64_t nLength = 0;
  if (!GetFileLength(pszPath, nLength)) return false;
  m_pFile = std::fopen(pszPath, "rb");
  if (m_pFile == nullptr) return false;
  m_nLength = static_cast<std::uint64_t>(nLength);
  return true;
}

bool CFileBytes::Allocate() {
  m_pBytes.reset(static_cast<std::uint8_t*>(AllocateLarge(m_nLength > 0 ? m_nLength : 1)));
  return m_pBytes != nullptr;
}

bool CFileBytes::Read() {
  if (m_pFile == nullptr) return false;
  if (m_nLength == 0) return true;
  return std::fread(m_pBytes.get(), 1, m_nLength, m_pFile) == m_nLength;
}

void CFileBytes::Close() {
  if (m_pFile != nullptr) std::fclose(m_pFile);
  m_pFile = nullptr;
}

}  // namespace zentor
