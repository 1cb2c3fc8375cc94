// Rewriting and clearing the progress line.
#include "cli/status_line.h"

namespace zentor::cli {

// Redraws one terminal line in place with carriage returns and no line feed, remembering the text
// and the width that blanks must cover.
void CStatusLine::Show(const std::string& strLine) {
  if (strLine == m_strShown) return;
  if (strLine.empty()) {
    Clear();
    return;
  }
  std::string strOutput = "\r" + strLine;
  if (m_nShownWidth > strLine.size()) strOutput.append(m_nShownWidth - strLine.size(), ' ');
  std::fputs(strOutput.c_str(), m_pErr);
  std::fflush(m_pErr);
  m_strShown = strLine;
  // The width never shrinks here: 12 characters after 20 get 8 blanks, and it stays 20.
  if (strLine.size() > m_nShownWidth) m_nShownWidth = strLine.size();
}

void CStatusLine::Clear() {
  if (m_nShownWidth == 0) return;
  std::fprintf(m_pErr, "\r%s\r", std::string(m_nShownWidth, ' ').c_str());
  std::fflush(m_pErr);
  m_strShown.clear();
  m_nShownWidth = 0;
}

}  // namespace zentor::cli
