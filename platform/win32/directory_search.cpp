// Directory search on Windows: FindFirstFileA, FindNextFileA and FindClose,
// with the system's own wildcards and file attributes.
#include "platform/directory_search.h"

#include <windows.h>

namespace zentor {
namespace {

HANDLE AsHandle(void* pHandle) {
  return static_cast<HANDLE>(pHandle);
}

// Symbolic links and junctions to folders are reparse points with these tags;
// other reparse points (cloud placeholders, for example) are ordinary folders.
bool IsLinkedFolder(const WIN32_FIND_DATAA& data) {
  const DWORD dwLinkBits = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  if ((data.dwFileAttributes & dwLinkBits) != dwLinkBits) return false;
  return data.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
         data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT;
}

void DescribeEntry(const WIN32_FIND_DATAA& data, DirectoryEntry& entry) {
  const DWORD dwAttributes = data.dwFileAttributes;
  entry.strName = data.cFileName;
  entry.bFolder = (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  entry.bHidden = (dwAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
  entry.bSystem = (dwAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
  entry.bDevice = (dwAttributes & FILE_ATTRIBUTE_DEVICE) != 0;
  entry.bCompressed = (dwAttributes & FILE_ATTRIBUTE_COMPRESSED) != 0;
  entry.bLinkedFolder = IsLinkedFolder(data);
}

}  // namespace

bool CDirectorySearch::Start(const char* pszPattern) {
  Close();
  if (pszPattern == nullptr) return false;
  WIN32_FIND_DATAA data{};
  HANDLE hFind = FindFirstFileA(pszPattern, &data);
  if (hFind == INVALID_HANDLE_VALUE) return false;
  m_pHandle = hFind;
  DescribeEntry(data, m_entryPending);
  m_bPending = true;
  return true;
}

void CDirectorySearch::Close() {
  if (m_pHandle != nullptr) FindClose(AsHandle(m_pHandle));
  m_pHandle = nullptr;
  m_bPending = false;
}

bool CDirectorySearch::ReadEntry(DirectoryEntry& entry) {
  if (m_pHandle == nullptr) return false;
  WIN32_FIND_DATAA data{};
  if (!FindNextFileA(AsHandle(m_pHandle), &data)) return false;
  DescribeEntry(data, entry);
  return true;
}

}  // namespace zentor
