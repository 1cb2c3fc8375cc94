// Memory maps, file stamps and replacing writes on Windows: CreateFileMapping,
// GetFileAttributesEx, and a temporary file beside the target, flushed and
// moved over it with MoveFileEx.
#include "platform/mapped_file.h"

#include <windows.h>

#include <cstdio>

namespace zentor {

namespace {

// Gives a file's bytes as a read-only view, its size and last write time as a stamp, and a way to
// replace its content in one step. Open and Close share the view, the mapping handle and the
// length, which are set together and cleared together. Open and WriteFileReplacing report a
// failure as text made here from a system error code, so that code must be fetched before a later
// system call can change it.
std::string ErrorText(DWORD nError) {
  char szBuffer[512] = "";
  const DWORD nLength = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                       nullptr, nError, 0, szBuffer, sizeof szBuffer, nullptr);
  std::string strText(szBuffer, nLength);
  while (!strText.empty() && (strText.back() == '\n' || strText.back() == '\r' ||
                              strText.back() == ' ' || strText.back() == '.')) {
    strText.pop_back();
  }
  return strText.empty() ? "Unknown error" : strText;
}

}  // namespace

bool CMappedFile::Open(const char* pszPath, std::string& strReason) {
  // Drops any earlier map first, so a failed Open leaves the object empty rather than showing the
  // previous file.
  Close();
  // Write sharing is left out: the open fails while another handle has the file open for writing.
  // Deleting and renaming stay allowed.
  HANDLE hFile = CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    strReason = ErrorText(GetLastError());
    return false;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(hFile, &size)) {
    strReason = ErrorText(GetLastError());
    CloseHandle(hFile);
    return false;
  }
  // Windows refuses to map an empty file, so one skips this block and succeeds with null bytes and
  // length 0.
  if (size.QuadPart > 0) {
    HANDLE hMapping = CreateFileMappingA(hFile, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (hMapping == nullptr) {
      strReason = ErrorText(GetLastError());
      CloseHandle(hFile);
      return false;
    }
    void* pView = MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, 0);
    if (pView == nullptr) {
      strReason = ErrorText(GetLastError());
      CloseHandle(hMapping);
      CloseHandle(hFile);
      return false;
    }
    // The members are set only after both steps have succeeded, so the failure paths above have
    // just local handles to close.
    m_hMapping = hMapping;
    m_pBytes = static_cast<const std::uint8_t*>(pView);
    m_nLength = static_cast<std::uint64_t>(size.QuadPart);
  }
  // The mapping keeps the file open by itself, so this handle is no longer needed.
  CloseHandle(hFile);
  return true;
}

void CMappedFile::Close() {
  if (m_pBytes != nullptr) UnmapViewOfFile(m_pBytes);
  if (m_hMapping != nullptr) CloseHandle(static_cast<HANDLE>(m_hMapping));
  m_pBytes = nullptr;
  m_hMapping = nullptr;
  m_nLength = 0;
}

bool GetFileStamp(const char* pszPath, FileStamp& stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(pszPath, GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  // The size comes in two 32-bit halves: high 1 and low 5 give 4294967301. The cast must come
  // before the shift, or the high half would be lost.
  stamp.nSize = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  const std::uint64_t nTicks =
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime;
  // 100 ns ticks since 1601 to nanoseconds since 1970.
  stamp.nModifiedNs = (static_cast<std::int64_t>(nTicks) - 116444736000000000LL) * 100;
  return true;
}

// Windows finds a file's attributes by its whole path; the stamper holds no
// folder there.
bool CFileStamper::Stamp(const char* pszPath, FileStamp& stamp) {
  return GetFileStamp(pszPath, stamp);
}

void CFileStamper::Close() {}

bool WriteFileReplacing(const char* pszPath, const void* pData, std::uint64_t nSize,
                        std::string& strReason) {
  // The temporary file lies in the target's folder, hence on the same volume, where the move is a
  // rename. Process 1234 writes "a.dat" through "a.dat.tmp-1234"; CREATE_NEW fails if that name
  // exists instead of overwriting it.
  const std::string strTemp =
      std::string(pszPath) + ".tmp-" + std::to_string(GetCurrentProcessId());
  HANDLE hFile = CreateFileA(strTemp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    strReason = ErrorText(GetLastError());
    return false;
  }
  const auto* pBytes = static_cast<const std::uint8_t*>(pData);
  bool bDone = true;
  while (bDone && nSize > 0) {
    // WriteFile takes a 32-bit count, so the data goes out in pieces of at most 1 GiB: 2.5 GiB as
    // 1, 1 and 0.5.
    const DWORD nChunk = nSize > (1u << 30) ? (1u << 30) : static_cast<DWORD>(nSize);
    DWORD nWritten = 0;
    bDone = WriteFile(hFile, pBytes, nChunk, &nWritten, nullptr) && nWritten == nChunk;
    pBytes += nChunk;
    nSize -= nChunk;
  }
  // Flushed before the move, so the target's name does not come to stand for data that has yet to
  // reach the disk.
  bDone = bDone && FlushFileBuffers(hFile);
  // Read before CloseHandle, which may change the last error.
  DWORD nError = bDone ? 0 : GetLastError();
  // The file was opened without sharing, so it must be closed before it can be moved or deleted by
  // name.
  CloseHandle(hFile);
  if (bDone &&
      !MoveFileExA(strTemp.c_str(), pszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    bDone = false;
    nError = GetLastError();
  }
  if (!bDone) {
    DeleteFileA(strTemp.c_str());
    strReason = ErrorText(nError);
  }
  return bDone;
}

}  // namespace zentor
