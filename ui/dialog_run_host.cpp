// The host of a run over the main window: the status line, and messages,
// the report and the run's end through the run controller.
#include "ui/dialog_run_host.h"

#include <vector>

#include "platform/window/afxwin.h"

using zentor::CStatusLine;

std::string CDialogRunHost::CStatusControl::GetText() {
  const int nLength = m_pStatic->GetWindowTextLength();
  std::vector<char> text(static_cast<std::size_t>(nLength > 0 ? nLength : 0) + 1, '\0');
  m_pStatic->GetWindowText(text.data(), static_cast<int>(text.size()));
  return text.data();
}

void CDialogRunHost::CStatusControl::SetText(const char* pszText) {
  m_pStatic->SetWindowText(pszText);
}

CDialogRunHost::CDialogRunHost(CWnd* pStatic, CRunController& run, DocumentOpener pfnOpenDocument)
    : m_run(run), m_pfnOpenDocument(pfnOpenDocument), m_status(pStatic) {}

CStatusLine* CDialogRunHost::GetStatusLine() {
  return m_status.Exists() ? &m_status : nullptr;
}

void CDialogRunHost::ShowMessage(const char* pszText) {
  m_run.ShowMessage(pszText);
}

// Left out once the window is closing: the user is leaving.
void CDialogRunHost::OpenReport(const char* pszPath) {
  if (m_run.IsClosing() || m_pfnOpenDocument == nullptr) return;
  m_pfnOpenDocument(pszPath, ".xls",
                    [this](const char* pszMessage) { m_run.ShowMessage(pszMessage); });
}

void CDialogRunHost::RunFinished() {
  m_run.Finish();
}
