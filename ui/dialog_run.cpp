// Run, Stop and Skip of the main dialog, closing it during a run, and what the
// run controller asks of the window. Run reads the inputs into the settings
// store's job, which checks the window size and the quick filter, and hands
// the run controller a worker that runs a copy of that job; Stop and Skip only
// set the request flags, which the worker and the comparison engine poll.
#include <memory>
#include <utility>

#include "res/resource.h"
#include "ui/dialog_run_host.h"
#include "ui/zentor_dlg.h"

// The selected entries of the candidate list, in list order.
std::vector<std::string> CZentorDlg::SelectedFiles() const {
  std::vector<std::string> astrNames;
  auto* pList = dynamic_cast<CListBox*>(GetDlgItem(IDC_FILE_LIST));
  if (pList == nullptr) return astrNames;
  const int nSelected = pList->GetSelCount();
  if (nSelected < 1) return astrNames;
  std::vector<int> indexes(static_cast<std::size_t>(nSelected));
  const int nCount = pList->GetSelItems(nSelected, indexes.data());
  for (int i = 0; i < nCount; ++i) {
    const int nLength = pList->GetTextLen(indexes[static_cast<std::size_t>(i)]);
    if (nLength < 0) continue;
    std::vector<char> text(static_cast<std::size_t>(nLength) + 1, '\0');
    pList->GetText(indexes[static_cast<std::size_t>(i)], text.data());
    astrNames.emplace_back(text.data());
  }
  return astrNames;
}

RunInputs CZentorDlg::ReadRunInputs() const {
  RunInputs inputs;
  inputs.strWindowSize = ControlText(IDC_WINDOW_SIZE);
  inputs.strQuickFilter = ControlText(IDC_QUICK_FILTER);
  inputs.strSourceFile = ControlText(IDC_SOURCE_FILE);
  inputs.strDirectory = ControlText(IDC_DIRECTORY);
  inputs.astrSelectedFiles = SelectedFiles();
  return inputs;
}

// The worker runs a copy of the job: the run-finished step enables Run again
// before the run has returned, and the next Run writes the store's job.
void CZentorDlg::OnRun() {
  if (const char* pszProblem = m_settings.TakeRunInputs(ReadRunInputs())) {
    AfxMessageBox(pszProblem, MB_OK);
    return;
  }
  CWnd* pStatus = GetDlgItem(IDC_STATUS);
  m_run.Start([this, pStatus, job = m_settings.Job()](zentor::CRequestFlags& flags) {
    CDialogRunHost host(pStatus, m_run, m_pfnOpenDocument);
    zentor::RunBatch(job, flags, host);
  });
}

void CZentorDlg::OnStop() {
  m_run.RequestStop();
}

void CZentorDlg::OnSkip() {
  m_run.RequestSkip();
}

void CZentorDlg::OnOK() {
  if (m_run.EndBeforeClosing()) CDialogEx::OnOK();
}

void CZentorDlg::OnCancel() {
  if (m_run.EndBeforeClosing()) CDialogEx::OnCancel();
}

namespace {

UINT WorkerThreadProc(LPVOID pParam) {
  std::unique_ptr<std::function<void()>> pfnThread(static_cast<std::function<void()>*>(pParam));
  (*pfnThread)();
  return 0;
}

}  // namespace

bool CZentorDlg::StartWorkerThread(std::function<void()> fnThread) {
  auto pfnThread = std::make_unique<std::function<void()>>(std::move(fnThread));
  if (AfxBeginThread(&WorkerThreadProc, pfnThread.get(), THREAD_PRIORITY_NORMAL, 0, 0, nullptr) ==
      nullptr) {
    return false;
  }
  pfnThread.release();  // the thread owns it now
  return true;
}

bool CZentorDlg::CallOnUiThread(const std::function<void()>& fnCall) {
  return CallOnWindowThread(fnCall) != FALSE;
}

void CZentorDlg::PumpMessagesUntil(const std::function<bool()>& fnDone) {
  WaitWithMessages(fnDone);
}

void CZentorDlg::PostCloseRequest() {
  PostMessage(WM_CLOSE);
}

void CZentorDlg::ShowMessageBox(const char* pszText) {
  AfxMessageBox(pszText, MB_OK);
}
