// Reading a whole file into memory, as the comparison needs it: open, length,
// buffer, read, each step with its own outcome so callers can poll a stop
// request between them and report each failure in its own words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/large_buffer.h"

namespace zentor {

// Files of this size or more are refused: lengths are 32-bit and signed.
inline constexpr std::uint64_t kMaxFileLength = 0x80000000u;

enum class FileRead {
  kRead,      // the file to its end
  kFailed,    // the system reported an error
  kTooLarge,  // the file went on past kMaxFileLength - 1 bytes
  kNoMemory,  // the buffer could not grow to hold what followed
};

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
  // The length the file reported when opened; after Read, the bytes read.
  std::uint64_t Length() const { return m_nLength; }
  bool TooLarge() const { return m_nLength >= kMaxFileLength; }

  // Allocates the buffer for the length the file reported. False when there
  // is no memory.
  bool Allocate();
  // Reads the file to its end, which need not be where its reported length
  // says: a pseudo-file reports 0 bytes and a growing file fewer than it
  // holds, so the buffer grows for whatever follows (up to kMaxFileLength),
  // and a file that shrank gives what it still holds.
  FileRead Read();
  void Close();

  const std::uint8_t* Bytes() const { return m_pBytes.get(); }
  std::uint32_t Length32() const { return static_cast<std::uint32_t>(m_nLength); }

 private:
  struct Release {
    void operator()(std::uint8_t* p) const { FreeLarge(p, 0); }
  };
  using Buffer = std::unique_ptr<std::uint8_t[], Release>;

  bool Grow();

  std::FILE* m_pFile = nullptr;
  std::uint64_t m_nLength = 0;
  std::uint64_t m_nCapacity = 0;
  Buffer m_pBytes;
};

}  // namespace zentor
