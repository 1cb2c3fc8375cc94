// Whole-file reading through the C library. The length comes from the open
// file itself; on POSIX systems only regular files are read (a folder or a
// device counts as a file that cannot be opened).
#include "engine/file_bytes.h"

#include <new>

#ifdef _WIN32
#include <io.h>
#else
#include <filesystem>
#include <system_error>

namespace zentor {

#endif

namespace {

bool QueryLength(std::FILE* pFile, const char* pszPath, std::uint64_t& nLength) {
#ifdef _WIN32
  (void)pszPath;
  const long long nSize = _filelengthi64(_fileno(pFile));
  if (nSize < 0) return false;
  nLength = static_cast<std::uint64_t>(nSize);
  return true;
#else
  (void)pFile;
  std::error_code error;
  if (!std::filesystem::is_regular_file(pszPath, error)) return false;
  const std::uintmax_t nSize = std::filesystem::file_size(pszPath, error);
  if (error) return false;
  nLength = nSize;
  return true;
#endif
}

bool IsRegularFile(const char* pszPath) {
#ifdef _WIN32
  (void)pszPath;
  return true;  // opening a folder fails there by itself
#else
  std::error_code error;
  return std::filesystem::is_regular_file(pszPath, error);
#endif
}

}  // namespace

bool CFileBytes::Open(const char* pszPath) {
  Close();
  m_nLength = 0;
  if (pszPath == nullptr || !IsRegularFile(pszPath)) return false;
  m_pFile = std::fopen(pszPath, "rb");
  if (m_pFile == nullptr) return false;
  if (!QueryLength(m_pFile, pszPath, m_nLength)) {
    Close();
    return false;
  }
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
