// Directory search on Windows: FindFirstFileA, FindNextFileA and FindClose,
// with the system's own wildcards and file attributes.
#include "platform/directory_search.h"

#include <windows.h>

#include <string>

namespace zentor {
namespace {

// Walks a folder through one Win32 search handle, which the object keeps as an untyped pointer
// that is null while no search is open. Start opens the search and gets the first entry with it,
// so it parks that entry as pending; ReadEntry asks the system for each later one, and Close ends
// the search. FolderProblem stands apart: it opens a short search of its own, just to learn
// whether the folder can be listed.
HANDLE AsHandle(void* pHandle) {
  return static_cast<HANDLE>(pHandle);
}

// Symbolic links and junctions to folders are reparse points with these tags;
// other reparse points (cloud placeholders, for example) are ordinary folders.
bool IsLinkedFolder(const WIN32_FIND_DATAA& data) {
  const DWORD dwLinkBits = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  // Both bits must be set: a link to a file has the reparse bit alone and gives false. dwReserved0
  // holds a tag only when the reparse bit is set, so this test comes first.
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

// The system's text for an error code, without its closing line end and period.
std::string ErrorText(DWORD dwError) {
  char szText[256] = {};
  const DWORD dwLength = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, dwError, 0, szText, sizeof szText, nullptr);
  std::string strText(szText, dwLength);
  while (!strText.empty() && (strText.back() == '\n' || strText.back() == '\r' ||
                              strText.back() == '.' || strText.back() == ' ')) {
    strText.pop_back();
  }
  return strText.empty() ? "error " + std::to_string(dwError) : strText;
}

}  // namespace

std::string FolderProblem(const char* pszFolder) {
  // Null and empty both mean the current folder, which also keeps back() below off an empty
  // string.
  const std::string strFolder = pszFolder != nullptr && pszFolder[0] != '\0' ? pszFolder : ".";
  const DWORD dwAttributes = GetFileAttributesA(strFolder.c_str());
  if (dwAttributes == INVALID_FILE_ATTRIBUTES) return ErrorText(GetLastError());
  if ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "Not a directory";
  const char cLast = strFolder.back();
  // "C:\" becomes "C:\*" and "C:\data" becomes "C:\data\*", so no separator is doubled.
  const std::string strPattern = strFolder + (cLast == '\\' || cLast == '/' ? "*" : "\\*");
  WIN32_FIND_DATAA data{};
  HANDLE hFind = FindFirstFileA(strPattern.c_str(), &data);
  if (hFind == INVALID_HANDLE_VALUE) {
    const DWORD dwError = GetLastError();
    // The root of an empty drive has not even a "." entry; finding nothing there is no problem
    // with the folder.
    return dwError == ERROR_FILE_NOT_FOUND ? "" : ErrorText(dwError);
  }
  FindClose(hFind);
  return "";
}

bool CDirectorySearch::Start(const char* pszPattern) {
  // Ends an earlier search first, so its handle is not leaked and its pending entry is not taken
  // for one of the new search.
  Close();
  if (pszPattern == nullptr) return false;
  WIN32_FIND_DATAA data{};
  HANDLE hFind = FindFirstFileA(pszPattern, &data);
  // INVALID_HANDLE_VALUE must not reach m_pHandle, since Close and ReadEntry test for null only.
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
  // The end of the list and a read error both give false; the caller's entry is then left as it
  // was.
  if (!FindNextFileA(AsHandle(m_pHandle), &data)) return false;
  DescribeEntry(data, entry);
  return true;
}

}  // namespace zentor
