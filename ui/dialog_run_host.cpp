// The host of a run over the main window: the status line, and messages,
// the report and the run's end through the run controller.
#include "ui/dialog_run_host.h"

#include <utility>

#include "platform/window/afxwin.h"
#include "ui/status_text.h"

using zentor::RunProgress;

CDialogRunHost::CDialogRunHost(CWnd* pStatic, CRunController& run, DocumentOpener pfnOpenDocument)
    : m_run(run), m_pfnOpenDocument(pfnOpenDocument), m_pStatus(pStatic) {}

// The worker words its progress; a text equal to the one shown is not sent.
// Once it is shown, the run controller keeps its numbers.
void CDialogRunHost::ShowProgress(const RunProgress& progress) {
  if (m_pStatus != nullptr) {
    std::string strText = RunStatusText(progress);
    if (!m_bShown || strText != m_strShown) {
      m_pStatus->SetWindowText(strText.c_str());
      m_strShown = std::move(strText);
      m_bShown = true;
    }
  }
  const bool bTarget = progress.eStage == RunProgress::Stage::kTarget;
  m_run.NoteShownProgress({bTarget ? progress.nTarget : -1, bTarget ? progress.nTargets : 0});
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
