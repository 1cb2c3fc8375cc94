// Creating, writing and closing an output file with its errors remembered.
#include "cli/output_file.h"

namespace zentor::cli {

// Closes only a stream that Create opened; one taken by Attach belongs to the caller and stays
// open. The result of this fclose is dropped, so Close must be called first to learn of a late
// write error.
COutputFile::~COutputFile() {
  if (m_pFile != nullptr && m_bOwned) std::fclose(m_pFile);
}

void COutputFile::Attach(std::FILE* pStream, const std::string& strName) {
  m_strPath = strName;
  m_pFile = pStream;
  m_bOwned = false;
}

bool COutputFile::Create(const std::string& strPath) {
  m_strPath = strPath;
  m_pFile = std::fopen(strPath.c_str(), "w");
  if (m_pFile == nullptr) m_strMessage = "Can't create output file: " + strPath;
  return m_pFile != nullptr;
}

void COutputFile::Write(std::string_view text) {
  // After the first failed write the rest is dropped; Close then reports the failure.
  if (m_pFile == nullptr || m_bFailed) return;
  if (std::fwrite(text.data(), 1, text.size(), m_pFile) != text.size()) m_bFailed = true;
}

bool COutputFile::Close() {
  // A failed Create leaves its message behind, so Close returns false for it even though no stream
  // was opened.
  if (m_pFile == nullptr) return m_strMessage.empty();
  // Buffered text may reach the disk only here, so the result counts as a write too.
  if ((m_bOwned ? std::fclose(m_pFile) : std::fflush(m_pFile)) != 0) m_bFailed = true;
  m_pFile = nullptr;
  if (m_bFailed) m_strMessage = "Problem writing output file: " + m_strPath;
  return !m_bFailed;
}

}  // namespace zentor::cli
