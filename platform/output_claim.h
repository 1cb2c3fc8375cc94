// Claiming a file that a run is about to write at a path the user named (the
// report, the list of shared runs, the HTML page), before the run starts: the
// file is opened, created when missing but never emptied here (its writer
// does that), never reached through a symbolic link, and locked, so that a
// second run naming the same file is refused instead of writing into it as
// well. The lock is advisory: it binds runs of this program, not others.
// Files that are not regular files (a device such as /dev/null, a pipe) are
// opened but neither locked nor told apart.
#pragma once

#include <cstdint>
#include <string>

namespace zentor {

class COutputClaim {
 public:
  COutputClaim() = default;
  ~COutputClaim() { Release(false); }
  COutputClaim(const COutputClaim&) = delete;
  COutputClaim& operator=(const COutputClaim&) = delete;

  // Opens the path for writing without emptying it, creating the file when
  // missing with the usual mode of a file the user names (Linux: 0666 less
  // the umask). False with the system's reason.
  bool Open(const char* pszPath, std::string& strReason);
  // True when both claims hold one regular file.
  bool IsSameFile(const COutputClaim& other) const {
    return m_bOpen && other.m_bOpen && m_bRegular && other.m_bRegular &&
           m_nDevice == other.m_nDevice && m_nFile == other.m_nFile;
  }
  // Takes the lock on a regular file; false, with the reason, when another
  // run holds it.
  bool Lock(std::string& strReason);
  // Closes the file, which gives up the lock; with bRemoveCreated a file that
  // Open created is removed again.
  void Release(bool bRemoveCreated);

 private:
  std::string m_strPath;
  bool m_bOpen = false;
  bool m_bCreated = false;
  bool m_bRegular = false;
  std::intptr_t m_nHandle = -1;  // the descriptor (Linux) or handle (Windows)
  std::uint64_t m_nDevice = 0;   // device (volume) and file number (index)
  std::uint64_t m_nFile = 0;
};

}  // namespace zentor
