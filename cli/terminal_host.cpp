// The command line's run host: progress line, messages, rows, report.
#include "cli/terminal_host.h"

#include "batch/open_document.h"
#include "cli/run_notes.h"

namespace zentor::cli {

CTerminalHost::CTerminalHost(std::FILE* pErr, bool bShowProgress, int nColumns, bool bOpenReport)
    : m_pErr(pErr),
      m_bShowProgress(bShowProgress),
      m_nColumns(nColumns),
      m_bOpenReport(bOpenReport) {}

void CTerminalHost::ShowProgress(const RunProgress& progress) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  ApplyProgress(progress, m_progress);
  DrawProgress();
}

void CTerminalHost::ShowMessage(const char* pszText) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  ClearProgress();
  std::fprintf(m_pErr, "%s\n", pszText);
  std::fflush(m_pErr);
}

void CTerminalHost::OpenReport(const char* pszPath) {
  if (!m_bOpenReport) return;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    ClearProgress();
  }
  OpenWithRegisteredProgram(pszPath, ".xls",
                            [this](const char* pszMessage) { ShowMessage(pszMessage); });
}

void CTerminalHost::RunFinished() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  ClearProgress();
}

void CTerminalHost::RowWritten(long nIndex, long nCount, const BatchRow& row) {
  (void)nIndex, (void)nCount;
  m_rows.push_back(row);
  if (row.status == RowStatus::kFailed) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    ClearProgress();
    std::fputs(FailureLine(row).c_str(), m_pErr);
    std::fflush(m_pErr);
  }
}

// Rewrites the progress line in place: back to the start of the line, the new
// text, and blanks over what is left of a longer previous text.
void CTerminalHost::DrawProgress() {
  if (!m_bShowProgress) return;
  const auto elapsed = std::chrono::steady_clock::now() - m_start;
  const long nSeconds =
      static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
  const std::string strLine = FormatProgressLine(m_progress, nSeconds, m_nColumns);
  if (strLine == m_strShownLine) return;
  if (strLine.empty()) {
    ClearProgress();
    return;
  }
  std::string strOutput = "\r" + strLine;
  if (m_nShownWidth > strLine.size()) strOutput.append(m_nShownWidth - strLine.size(), ' ');
  std::fputs(strOutput.c_str(), m_pErr);
  std::fflush(m_pErr);
  m_strShownLine = strLine;
  if (strLine.size() > m_nShownWidth) m_nShownWidth = strLine.size();
}

void CTerminalHost::ClearProgress() {
  if (m_nShownWidth == 0) return;
  std::fprintf(m_pErr, "\r%s\r", std::string(m_nShownWidth, ' ').c_str());
  std::fflush(m_pErr);
  m_strShownLine.clear();
  m_nShownWidth = 0;
}

}  // namespace zentor::cli
