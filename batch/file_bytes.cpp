// Whole-file reading through the C library, starting from the length that the
// platform gives for the path and going on to the end of the file.
#include "batch/file_bytes.h"

#include <algorithm>
#include <cstring>

#include "platform/file_system.h"

namespace zentor {

namespace {

// The first room given to a file that reported fewer bytes than it holds.
constexpr std::uint64_t kFirstGrowth = std::uint64_t{64} << 10;

}  // namespace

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
  m_nCapacity = m_pBytes != nullptr ? std::max<std::uint64_t>(m_nLength, 1) : 0;
  return m_pBytes != nullptr;
}

// Doubles the buffer (at least kFirstGrowth, at most kMaxFileLength bytes),
// keeping what it holds.
bool CFileBytes::Grow() {
  const std::uint64_t nCapacity = std::min(std::max(m_nCapacity * 2, kFirstGrowth), kMaxFileLength);
  Buffer pBytes(static_cast<std::uint8_t*>(AllocateLarge(nCapacity)));
  if (pBytes == nullptr) return false;
  if (m_nLength > 0) std::memcpy(pBytes.get(), m_pBytes.get(), m_nLength);
  m_pBytes = std::move(pBytes);
  m_nCapacity = nCapacity;
  return true;
}

FileRead CFileBytes::Read() {
  if (m_pFile == nullptr || m_pBytes == nullptr) return FileRead::kFailed;
  m_nLength = 0;
  for (;;) {
    const std::size_t nWanted = m_nCapacity - m_nLength;
    const std::size_t nRead = std::fread(m_pBytes.get() + m_nLength, 1, nWanted, m_pFile);
    m_nLength += nRead;
    if (nRead < nWanted) break;
    if (m_nLength >= kMaxFileLength) return FileRead::kTooLarge;
    // The buffer is full: one byte more tells whether the file goes on, so
    // that a file of the length it reported is never copied.
    std::uint8_t byte = 0;
    if (std::fread(&byte, 1, 1, m_pFile) != 1) break;
    if (!Grow()) return FileRead::kNoMemory;
    m_pBytes[m_nLength++] = byte;
  }
  return std::ferror(m_pFile) ? FileRead::kFailed : FileRead::kRead;
}

void CFileBytes::Close() {
  if (m_pFile != nullptr) std::fclose(m_pFile);
  m_pFile = nullptr;
}

}  // namespace zentor
