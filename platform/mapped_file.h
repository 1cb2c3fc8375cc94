// A file read through a memory map, read only, and a file written whole under
// a temporary name beside its place and then renamed over it, so that a
// reader sees the old file or the new one, never half of one. Together they
// keep files that are written once and read many times (the collection index);
// the stamps (size and time) tell whether such a file's entries still hold.
#pragma once

#include <cstdint>
#include <string>

namespace zentor {

class CMappedFile {
 public:
  CMappedFile() = default;
  ~CMappedFile() { Close(); }
  CMappedFile(const CMappedFile&) = delete;
  CMappedFile& operator=(const CMappedFile&) = delete;

  // Maps the regular file at pszPath for reading; false with the system's
  // reason ("No such file or directory"). An empty file maps to no bytes.
  bool Open(const char* pszPath, std::string& strReason);
  void Close();

  const std::uint8_t* Bytes() const { return m_pBytes; }
  std::uint64_t Length() const { return m_nLength; }

 private:
  const std::uint8_t* m_pBytes = nullptr;
  std::uint64_t m_nLength = 0;
  void* m_hMapping = nullptr;  // Windows: the mapping object's handle
};

// The size and the modification time (nanoseconds since the epoch) of the
// regular file at pszPath; false when it cannot be examined or is no regular
// file.
struct FileStamp {
  std::uint64_t nSize = 0;
  std::int64_t nModifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
bool GetFileStamp(const char* pszPath, FileStamp& stamp);

// Examines many files one after another as GetFileStamp does, holding the
// folder of the last one open, so that files of one folder examined in a row
// cost one walk of the folder's path instead of one walk each. One stamper
// serves one thread.
class CFileStamper {
 public:
  CFileStamper() = default;
  ~CFileStamper() { Close(); }
  CFileStamper(const CFileStamper&) = delete;
  CFileStamper& operator=(const CFileStamper&) = delete;

  bool Stamp(const char* pszPath, FileStamp& stamp);

 private:
  void Close();
  std::string m_strFolder;  // the folder held open, as the paths spell it
  int m_nFolder = -1;       // its descriptor (-1: none held)
};

// Writes the bytes to a new file beside pszPath (same folder, a name of its
// own), flushes it to the disk and renames it to pszPath, replacing what was
// there. On failure the temporary file is removed, pszPath is untouched, and
// strReason says why in the system's words.
bool WriteFileReplacing(const char* pszPath, const void* pData, std::uint64_t nSize,
                        std::string& strReason);

}  // namespace zentor
