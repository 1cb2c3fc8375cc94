// Creating, writing and closing an output file with its errors remembered.
#include "report/output_file.h"

#include <cerrno>
#include <cstring>

#include "platform/temp_folder.h"

namespace zentor {

// Wraps one C stream and carries its first error from the failing call to the final message.
// Create, Adopt or Attach sets the stream and whether it is owned; Write, Flush and Close then
// record failures through Fail. The destructor closes an owned stream that is still open but drops
// the result, so a caller has to call Close to learn of a late write error.
COutputFile::~COutputFile() {
  if (m_pFile != nullptr && m_bOwned) std::fclose(m_pFile);
}

void COutputFile::Attach(std::FILE* pStream, const std::string& strName) {
  m_strPath = strName;
  m_pFile = pStream;
  m_bOwned = false;
}

void COutputFile::Adopt(std::FILE* pFile, const std::string& strPath) {
  m_strPath = strPath;
  m_pFile = pFile;
  m_bOwned = true;
}

bool COutputFile::Create(const std::string& strPath) {
  m_strPath = strPath;
  m_pFile = zentor::CreateReportFile(strPath.c_str());
  if (m_pFile == nullptr) {
    m_strMessage = "Can't create output file: " + strPath + " (" + std::strerror(errno) + ")";
  }
  return m_pFile != nullptr;
}

void COutputFile::Fail() {
  // Must run straight after the failing call, before errno changes. Later failures keep the first
  // number, which is the one reported.
  if (!m_bFailed) m_nError = errno;
  m_bFailed = true;
}

void COutputFile::Write(std::string_view text) {
  if (m_pFile == nullptr || m_bFailed) return;
  if (std::fwrite(text.data(), 1, text.size(), m_pFile) != text.size()) Fail();
}

bool COutputFile::Flush() {
  if (m_pFile != nullptr && !m_bFailed && std::fflush(m_pFile) != 0) Fail();
  if (m_bFailed) SetWriteMessage();
  return !m_bFailed;
}

bool COutputFile::Close() {
  // With no stream, the answer comes from the message: false after a failed Create or an earlier
  // failed Close, true if nothing was ever opened.
  if (m_pFile == nullptr) return m_strMessage.empty();
  if ((m_bOwned ? std::fclose(m_pFile) : std::fflush(m_pFile)) != 0) Fail();
  m_pFile = nullptr;
  if (m_bFailed) SetWriteMessage();
  return !m_bFailed;
}

bool COutputFile::ReaderGone() const {
  return m_bFailed && m_nError == EPIPE;
}

void COutputFile::SetWriteMessage() {
  m_strMessage = "Problem writing output file: " + m_strPath + " (" + std::strerror(m_nError) + ")";
}

}  // namespace zentor
