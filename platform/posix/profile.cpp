// Profile (INI) access on Linux: the whole file is read, edited as text and
// written to a temporary file in the same folder that then replaces it, so a
// failed write never leaves a half-written settings file.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/profile_text.h"

namespace zentor {
namespace {

// Reads the whole file. A missing file reads as empty with bExists false;
// any other failure gives false.
bool ReadWholeFile(const char* pszFile, std::string& strText, bool& bExists) {
  strText.clear();
  bExists = false;
  const int nFile = open(pszFile, O_RDONLY | O_CLOEXEC);
  if (nFile < 0) return errno == ENOENT;
  bExists = true;
  char buffer[4096];
  ssize_t nRead = 0;
  while ((nRead = read(nFile, buffer, sizeof buffer)) > 0) {
    strText.append(buffer, static_cast<std::size_t>(nRead));
  }
  close(nFile);
  return nRead == 0;
}

bool WriteAll(int nFile, const std::string& strText) {
  std::size_t nDone = 0;
  while (nDone < strText.size()) {
    const ssize_t nWritten = write(nFile, strText.data() + nDone, strText.size() - nDone);
    if (nWritten < 0 && errno == EINTR) continue;
    if (nWritten <= 0) return false;
    nDone += static_cast<std::size_t>(nWritten);
  }
  return true;
}

// The file that a write replaces: the target of a link, so that a settings
// file kept elsewhere and linked here stays where it is.
std::string ResolvedPath(const char* pszFile) {
  char* pszReal = realpath(pszFile, nullptr);
  if (pszReal == nullptr) return pszFile;
  std::string strReal(pszReal);
  std::free(pszReal);
  return strReal;
}

bool ReplaceFile(const std::string& strPath, const std::string& strText, bool bExists) {
  std::string strTemporary = strPath + ".XXXXXX";
  const int nFile = mkostemp(strTemporary.data(), O_CLOEXEC);
  if (nFile < 0) return false;
  struct stat st {};
  bool bDone = WriteAll(nFile, strText);
  if (bDone && bExists && stat(strPath.c_str(), &st) == 0) fchmod(nFile, st.st_mode & 07777);
  bDone = fsync(nFile) == 0 && bDone;
  bDone = close(nFile) == 0 && bDone;
  bDone = bDone && rename(strTemporary.c_str(), strPath.c_str()) == 0;
  if (!bDone) unlink(strTemporary.c_str());
  return bDone;
}

}  // namespace

unsigned long GetProfileText(const char* pszSection, const char* pszKey, const char* pszDefault,
                             char* pszBuffer, unsigned long nSize, const char* pszFile) {
  if (pszBuffer == nullptr || nSize == 0) return 0;
  std::string strText;
  std::string strValue;
  bool bExists = false;
  const bool bFound = pszSection != nullptr && pszKey != nullptr && pszFile != nullptr &&
                      ReadWholeFile(pszFile, strText, bExists) &&
                      FindProfileValue(strText, pszSection, pszKey, strValue);
  if (!bFound) strValue = ProfileDefault(pszDefault);
  return CopyProfileValue(strValue, pszBuffer, nSize);
}

bool WriteProfileText(const char* pszSection, const char* pszKey, const char* pszValue,
                      const char* pszFile) {
  if (pszFile == nullptr || !IsWritableProfileEntry(pszSection, pszKey, pszValue)) return false;
  const std::string strPath = ResolvedPath(pszFile);
  std::string strText;
  bool bExists = false;
  if (!ReadWholeFile(strPath.c_str(), strText, bExists)) return false;
  const std::string strEdited = EditProfileText(strText, pszSection, pszKey, pszValue);
  if (bExists && strEdited == strText) return true;
  return ReplaceFile(strPath, strEdited, bExists);
}

}  // namespace zentor
