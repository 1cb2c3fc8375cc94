// Memory maps, file stamps and replacing writes on Linux: mmap, stat (fstatat
// through a held folder), and a
// temporary file made with mkstemp beside the target, fsync-ed and renamed.
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zentor {

namespace {

// Gives the text to return whichever strerror_r the C library has: one form returns an int status
// and fills szBuffer, the other returns a pointer to the text, which need not lie in szBuffer.
std::string ErrorText(int nError) {
  char szBuffer[256] = "";
  const auto result = strerror_r(nError, szBuffer, sizeof szBuffer);
  if constexpr (std::is_same_v<std::decay_t<decltype(result)>, int>) {
    return result == 0 ? szBuffer : "Unknown error";
  } else {
    return result;
  }
}

// Writes all of the bytes to the descriptor; false with errno set.
bool WriteAll(int nFile, const std::uint8_t* pBytes, std::uint64_t nSize) {
  while (nSize > 0) {
    // One call asks for at most 1 GiB, so 2.5 GiB takes at least three calls; write may also take
    // fewer bytes than asked, and the loop goes on from where it stopped.
    const std::size_t nChunk = nSize > (1u << 30) ? (1u << 30) : static_cast<std::size_t>(nSize);
    const ssize_t nWritten = write(nFile, pBytes, nChunk);
    if (nWritten < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    pBytes += nWritten;
    nSize -= static_cast<std::uint64_t>(nWritten);
  }
  return true;
}

}  // namespace

bool CMappedFile::Open(const char* pszPath, std::string& strReason) {
  // Lets go of any earlier map first, so an Open that fails leaves the object empty rather than
  // holding the previous file.
  Close();
  const int nFile = open(pszPath, O_RDONLY | O_CLOEXEC);
  if (nFile < 0) {
    strReason = ErrorText(errno);
    return false;
  }
  struct stat st {};
  if (fstat(nFile, &st) != 0 || !S_ISREG(st.st_mode)) {
    strReason = S_ISDIR(st.st_mode) ? ErrorText(EISDIR) : "Not a regular file";
    close(nFile);
    return false;
  }
  // mmap refuses a length of zero, so an empty file opens successfully with m_pBytes null and
  // m_nLength 0; success shows in the return value, not in the pointer.
  if (st.st_size > 0) {
    void* pMap =
        mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, nFile, 0);
    if (pMap == MAP_FAILED) {
      // Taken before close, which may change errno.
      strReason = ErrorText(errno);
      close(nFile);
      return false;
    }
    m_pBytes = static_cast<const std::uint8_t*>(pMap);
    m_nLength = static_cast<std::uint64_t>(st.st_size);
  }
  // The map stays valid without the descriptor.
  close(nFile);
  return true;
}

void CMappedFile::Close() {
  if (m_pBytes != nullptr) {
    munmap(const_cast<std::uint8_t*>(m_pBytes), static_cast<std::size_t>(m_nLength));
  }
  // Resetting both fields makes a second Close do nothing and keeps pointer and length in step,
  // since munmap needs the length that was mapped.
  m_pBytes = nullptr;
  m_nLength = 0;
}

namespace {

bool StampOf(const struct stat& st, FileStamp& stamp) {
  if (!S_ISREG(st.st_mode)) return false;
  stamp.nSize = static_cast<std::uint64_t>(st.st_size);
  // Widened to 64 bits before multiplying; 2 s and 5 ns give 2000000005.
  stamp.nModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                      static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return true;
}

}  // namespace

bool GetFileStamp(const char* pszPath, FileStamp& stamp) {
  struct stat st {};
  return stat(pszPath, &st) == 0 && StampOf(st, stamp);
}

bool CFileStamper::Stamp(const char* pszPath, FileStamp& stamp) {
  const char* pszSlash = std::strrchr(pszPath, '/');
  // Without a slash, or with nothing after the last one, there is no folder and name to split, so
  // the path is examined whole.
  if (pszSlash == nullptr || pszSlash[1] == '\0') return GetFileStamp(pszPath, stamp);
  // The slash stays in the folder: "/a/b.txt" splits into "/a/" and "b.txt", and "/x" into "/" and
  // "x".
  const std::string_view folder(pszPath, static_cast<std::size_t>(pszSlash - pszPath) + 1);
  // Successive paths in one folder share the held descriptor; another folder text replaces it.
  if (m_nFolder < 0 || folder != m_strFolder) {
    Close();
    m_strFolder.assign(folder);
    m_nFolder = open(m_strFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be held is examined path by path.
    if (m_nFolder < 0) return GetFileStamp(pszPath, stamp);
  }
  struct stat st {};
  return fstatat(m_nFolder, pszSlash + 1, &st, 0) == 0 && StampOf(st, stamp);
}

void CFileStamper::Close() {
  if (m_nFolder >= 0) close(m_nFolder);
  m_nFolder = -1;
  m_strFolder.clear();
}

bool WriteFileReplacing(const char* pszPath, const void* pData, std::uint64_t nSize,
                        std::string& strReason) {
  std::string strTemplate = std::string(pszPath) + ".tmp-XXXXXX";
  // mkostemp writes the chosen name over the X's, so it needs a writable, null-terminated copy;
  // the later rename and unlink use that name.
  std::vector<char> name(strTemplate.begin(), strTemplate.end());
  name.push_back('\0');
  const int nFile = mkostemp(name.data(), O_CLOEXEC);
  if (nFile < 0) {
    strReason = ErrorText(errno);
    return false;
  }
  // The new file takes the usual mode of a file the user names.
  const mode_t nMask = umask(0);
  umask(nMask);
  // mkostemp creates the file with mode 0600; a mask of 022 turns this into 0644. The fsync comes
  // before the rename so that the target's name does not pass to data that is not yet stored.
  bool bDone = fchmod(nFile, 0666 & ~nMask) == 0 &&
               WriteAll(nFile, static_cast<const std::uint8_t*>(pData), nSize) && fsync(nFile) == 0;
  // Saved now because close and unlink may overwrite errno; a later failure of close is recorded
  // only if nothing failed before it.
  int nError = bDone ? 0 : errno;
  if (close(nFile) != 0 && bDone) {
    bDone = false;
    nError = errno;
  }
  if (bDone && rename(name.data(), pszPath) != 0) {
    bDone = false;
    nError = errno;
  }
  if (!bDone) {
    unlink(name.data());
    strReason = ErrorText(nError);
  }
  return bDone;
}

}  // namespace zentor
