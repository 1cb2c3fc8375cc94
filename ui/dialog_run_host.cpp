// The worker thread of a run and its host over the main window. The run itself
// is RunBatch; the worker runs a copy of the dialog's batch job and hands it
// the dialog's request flags.
#include "ui/dialog_run_host.h"

#include <utility>

#include "res/resource.h"
#include "ui/status_text.h"
#include "ui/zentor_dlg.h"

using zentor::BatchJob;
using zentor::RunBatch;
using zentor::RunProgress;

CDialogRunHost::CDialogRunHost(CZentorDlg& dlg)
    : m_dlg(dlg), m_pStatus(dlg.GetDlgItem(IDC_STATUS)) {}

// The worker words its progress; a text equal to the one shown is not sent.
void CDialogRunHost::ShowProgress(const RunProgress& progress) {
  if (m_pStatus == nullptr) return;
  std::string strText = RunStatusText(progress);
  if (m_bShown && strText == m_strShown) return;
  m_pStatus->SetWindowText(strText.c_str());
  m_strShown = std::move(strText);
  m_bShown = true;
}

void CDialogRunHost::ShowMessage(const char* pszText) {
  m_dlg.ShowRunMessage(pszText);
}

void CDialogRunHost::OpenReport(const char* pszPath) {
  if (m_dlg.IsClosing() || m_dlg.m_pfnOpenDocument == nullptr) return;
  m_dlg.m_pfnOpenDocument(pszPath, ".xls",
                          [this](const char* pszMessage) { m_dlg.ShowRunMessage(pszMessage); });
}

void CDialogRunHost::RunFinished() {
  m_dlg.FinishRun();
}

UINT CZentorDlg::BatchRunThreadProc(LPVOID pParam) {
  auto* pDlg = static_cast<CZentorDlg*>(pParam);
  {
    // A copy: the run-finished step enables Run again before RunBatch has
    // returned, and the next Run writes the dialog's job.
    const BatchJob job = pDlg->m_job;
    CDialogRunHost host(*pDlg);
    RunBatch(job, pDlg->m_flags, host);
  }
  // The worker's last use of the dialog: once the count drops, the window and
  // the dialog object may go.
  pDlg->m_nActiveWorkers.fetch_sub(1);
  return 0;
}

// From the worker: a message box on the window's thread, left out once the
// window is closing.
void CZentorDlg::ShowRunMessage(const char* pszText) {
  if (IsClosing()) return;
  CallForWorker([&] {
    if (!IsClosing()) AfxMessageBox(pszText, MB_OK);
  });
}

// From the worker: the run is over, the window goes back to idle.
void CZentorDlg::FinishRun() {
  CallForWorker([this] { EnableInputsAfterRun(); });
}
