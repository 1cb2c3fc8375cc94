// Directory search: the entries of one folder whose names match a wildcard
// pattern, one by one, with the attributes that the file listings consult.
// Windows searches with FindFirstFileA; Linux reads the folder and matches the
// names with MatchWildcard.
#pragma once

#include <string>

namespace zentor {

struct DirectoryEntry {
  std::string strName;         // the entry's name, without its folder
  bool bFolder = false;        // a folder (on Linux also a link to a folder)
  bool bHidden = false;        // Windows: hidden attribute; Linux: name begins with '.'
  bool bSystem = false;        // Windows only: system attribute
  bool bDevice = false;        // neither a regular file nor a folder (Linux: also a broken link)
  bool bCompressed = false;    // Windows only: compressed attribute
  bool bLinkedFolder = false;  // a link to a folder (symbolic link, junction): not to be walked
};

// One search; the destructor ends it. Usage:
//   CDirectorySearch search;
//   if (search.Start("/dir/*.txt")) while (search.Next(entry)) ...
class CDirectorySearch {
 public:
  CDirectorySearch() = default;
  ~CDirectorySearch();
  CDirectorySearch(const CDirectorySearch&) = delete;
  CDirectorySearch& operator=(const CDirectorySearch&) = delete;

  // Starts a search with a pattern made of a folder part and a wildcard name
  // part ("C:\\dir\\*.txt", "/dir/*.txt"; a pattern without a folder part
  // searches the current folder). False when the folder cannot be listed or
  // no name matches; a search already running is ended first.
  bool Start(const char* pszPattern);

  // Gives the next matching entry, in the order of the file system ("." and
  // ".." included where the system has them). False when none is left.
  bool Next(DirectoryEntry& entry);

  // Ends the search; Next then gives nothing.
  void Close();

 private:
  bool ReadEntry(DirectoryEntry& entry);

  void* m_pHandle = nullptr;  // HANDLE of FindFirstFileA, or DIR*
  std::string m_strNamePattern;
  DirectoryEntry m_entryPending;
  bool m_bPending = false;
};

// Why the folder cannot be listed (the system's words, such as "No such file
// or directory" or "Permission denied"); empty when it can be.
std::string FolderProblem(const char* pszFolder);

}  // namespace zentor
