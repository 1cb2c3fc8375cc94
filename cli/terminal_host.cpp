// The command line's run host: progress line, messages, rows, report.
#include "cli/terminal_host.h"

#include "cli/error_line.h"
#include "cli/run_notes.h"
#include "platform/process.h"
#include "platform/registered_program.h"
#include "support/format_text.h"
#include "support/text_string.h"

namespace zentor::cli {

// Turns a run's events into lines on one error stream and keeps the rows for later. Drawing and
// writing there happen under one mutex, so lines from different threads do not mix. Whatever
// prints a line clears the progress line first, and the next progress event draws it again.
CTerminalHost::CTerminalHost(std::FILE* pErr, bool bShowProgress, int nColumns, bool bOpenReport)
    : m_pErr(pErr),
      m_bShowProgress(bShowProgress),
      m_nColumns(nColumns),
      m_bOpenReport(bOpenReport),
      m_line(pErr) {}

void CTerminalHost::ShowProgress(const RunProgress& progress) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  ApplyProgress(progress, m_progress);
  DrawProgress();
}

void CTerminalHost::ShowMessage(const char* pszText) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  ClearProgress();
  PrintError(m_pErr, pszText != nullptr ? pszText : "");
  std::fflush(m_pErr);
}

// The look-up's own messages speak of the Windows registry; here the user
// learns plainly that nothing opens the report, and where it is.
void CTerminalHost::OpenReport(const char* pszPath) {
  if (!m_bOpenReport) return;
  {
    // The lock ends with this block because ShowMessage below takes the same mutex, which is not
    // recursive: holding it would deadlock.
    const std::lock_guard<std::mutex> lock(m_mutex);
    ClearProgress();
  }
  CTextString command;
  CTextString message;
  if (!GetRegisteredOpenCommand(".xls", command, message)) {
    ShowMessage(FormatText("No program is registered to open .xls files; the report is %s", pszPath)
                    .c_str());
    // A failed opening does not end the run; it is only remembered for OpenFailed.
    m_bOpenFailed = true;
  } else if (!StartRegisteredCommand(command.Text(), pszPath, ".xls", message)) {
    ShowMessage(FormatText("Unable to start the program registered for .xls files (%s); the "
                           "report is %s",
                           command.Text(), pszPath)
                    .c_str());
    m_bOpenFailed = true;
  }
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

// Shows the progress so far, with the time since the run began.
void CTerminalHost::DrawProgress() {
  if (!m_bShowProgress) return;
  // The steady clock keeps the elapsed time from jumping when the system's time is changed.
  const auto elapsed = std::chrono::steady_clock::now() - m_start;
  const long nSeconds =
      static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
  m_line.Show(FormatProgressLine(m_progress, nSeconds, m_nColumns));
}

// The caller must hold m_mutex. Without a line on display this writes nothing, so it needs no
// check of m_bShowProgress.
void CTerminalHost::ClearProgress() {
  m_line.Clear();
}

}  // namespace zentor::cli
