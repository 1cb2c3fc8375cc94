// Reading a whole file into memory with one read, as the comparison needs it:
// open, length, buffer, read, each step with its own outcome so callers can
// poll a stop request between them and report each failure in its own words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/large_buffer.h"

namespace zentor {

// Files of this size or more are refused: lengths are 32-bit and signed.
inline constexpr std::uint64_t kMaxFileLength = 0x80000000u;

class CFileBytes {
 public:
  CFileBytes() = default;
  ~CFileBytes() { Close(); }
  CFileBytes(const CFileBytes&) = delete;
  CFileBytes& operator=(const CFileBytes&) = delete;

  // Takes the length of a regular file (platform/file_system.h) and opens it
  // for reading as raw bytes. A folder, a device or a pipe is a file that
  // cannot be opened.
  bool Open(const char* pszPath);
  std::uint64_t Length() const { return m_nLength; }
  bool TooLarge() const { return m_nLength >= kMaxFileLength; }

  // Allocates the buffer for the whole file. False when there is no memory.
  bool Allocate();
  // Reads the whole file with one read. False when fewer bytes arrive.
  bool Read();
  void Close();

  const std::uint8_t* Bytes() const { return m_pBytes.get(); }
  std::uint32_t Length32() const { return static_cast<std::uint32_t>(m_nLength); }

 private:
  std::FILE* m_pFile = nullptr;
  std::uint64_t m_nLength = 0;
  struct Release {
    void operator()(std::uint8_t* p) const { FreeLarge(p, 0); }
  };
  std::unique_ptr<std::uint8_t[], Release> m_pBytes;
};

}  // namespace zentor
