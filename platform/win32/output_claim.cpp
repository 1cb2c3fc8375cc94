// Output claims on Windows: CreateFileA sharing reads and writes, the file's
// volume and index, and a lock on one byte far past any end a file reaches,
// which no writer ever touches, so that it keeps other runs out and nothing
// else.
#include "platform/output_claim.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

namespace zentor {

namespace {

// The C run-time's words for the errors that both systems share, so that a
// message reads the same on each; the system's own text for the rest.
std::string SystemReason(DWORD dwError) {
  switch (dwError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
      return std::strerror(EACCES);
    default:
      break;
  }
  char szText[256] = "";
  const DWORD dwLength = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, dwError, 0, szText, sizeof szText, nullptr);
  std::string strText(szText, dwLength);
  while (!strText.empty() && (strText.back() == '\n' || strText.back() == '\r' ||
                              strText.back() == ' ' || strText.back() == '.')) {
    strText.pop_back();
  }
  return strText.empty() ? "error " + std::to_string(dwError) : strText;
}

HANDLE Handle(std::intptr_t nHandle) {
  return reinterpret_cast<HANDLE>(nHandle);
}

}  // namespace

bool COutputClaim::Open(const char* pszPath, std::string& strReason) {
  Release(false);
  m_strPath = pszPath != nullptr ? pszPath : "";
  HANDLE hFile = CreateFileA(m_strPath.c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    strReason = SystemReason(GetLastError());
    return false;
  }
  m_bCreated = GetLastError() != ERROR_ALREADY_EXISTS;
  m_bOpen = true;
  m_nHandle = reinterpret_cast<std::intptr_t>(hFile);
  BY_HANDLE_FILE_INFORMATION info{};
  m_bRegular = GetFileType(hFile) == FILE_TYPE_DISK && GetFileInformationByHandle(hFile, &info);
  m_nDevice = info.dwVolumeSerialNumber;
  m_nFile = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return true;
}

bool COutputClaim::Lock(std::string& strReason) {
  if (!m_bOpen || !m_bRegular) return true;
  OVERLAPPED place{};
  place.Offset = 0xFFFFFFFEu;
  place.OffsetHigh = 0x7FFFFFFFu;
  if (LockFileEx(Handle(m_nHandle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &place)) {
    return true;
  }
  if (GetLastError() != ERROR_LOCK_VIOLATION) return true;
  strReason = "another run is writing it";
  return false;
}

void COutputClaim::Release(bool bRemoveCreated) {
  if (!m_bOpen) return;
  CloseHandle(Handle(m_nHandle));
  if (bRemoveCreated && m_bCreated) DeleteFileA(m_strPath.c_str());
  m_bOpen = false;
  m_bCreated = false;
  m_nHandle = -1;
}

}  // namespace zentor
