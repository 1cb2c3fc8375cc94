// Files that a test makes in ways that differ between systems: a folder that
// cannot be listed, a named pipe, the hidden and system attributes, a limit
// on the size of the files the process writes, and the user's id. Where a
// system has no such thing the helper says so (Made(), false, -1), and the
// tests that need it run on the other systems only (kPosixSystem).
#pragma once

#include <string>

namespace zentor_test {

// A folder that the test process cannot list, whoever runs it (POSIX only):
// a chain of folders whose path is longer than the system accepts, so that
// opening the deepest one by its path fails even for the superuser. Made and
// removed through folder descriptors, which have no such limit.
class CUnlistableFolder {
 public:
  // Makes the chain as the folder strName of strParent.
  CUnlistableFolder(const std::string& strParent, const std::string& strName);
  ~CUnlistableFolder();
  CUnlistableFolder(const CUnlistableFolder&) = delete;
  CUnlistableFolder& operator=(const CUnlistableFolder&) = delete;

  bool Made() const { return m_bMade; }
  // The first folder of the chain whose path is too long to be opened.
  std::string FirstUnlistable() const;

 private:
  std::string m_strParent;
  std::string m_strName;
  bool m_bMade = false;
};

// A named pipe (POSIX only); false when none was made.
bool MakeNamedPipe(const std::string& strPath);

// Gives the file the hidden or the system attribute (Windows only; on POSIX
// a name that begins with a dot is hidden, and nothing is done). False when
// the attribute could not be set.
bool MarkFile(const std::string& strPath, bool bSystem);

// Limits the size of the files this process writes, until the object goes
// (POSIX only); writing beyond it fails instead of raising a signal.
class CFileSizeLimit {
 public:
  explicit CFileSizeLimit(unsigned long long nBytes);
  ~CFileSizeLimit();
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;
  bool Applied() const { return m_bApplied; }

 private:
  bool m_bApplied = false;
  unsigned long long m_nPrevious = 0;
  void (*m_pfnPreviousHandler)(int) = nullptr;
};

// The user's numeric id (POSIX); -1 elsewhere.
long CurrentUserId();

}  // namespace zentor_test
