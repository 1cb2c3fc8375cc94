// Closing the main window while a run is in progress. The worker uses the
// dialog's members and controls until its end, so the window may not go
// before it: closing turns the run's request into a Stop and waits for the
// worker while window messages and the worker's calls keep being handled.
// Messages the worker would show from then on are left out, and the report is
// not opened: the user is leaving.
#include <chrono>
#include <thread>

#include "ui/zentor_dlg.h"

void CZentorDlg::OnOK() {
  if (EndRunBeforeClosing()) CDialogEx::OnOK();
}

void CZentorDlg::OnCancel() {
  if (EndRunBeforeClosing()) CDialogEx::OnCancel();
}

bool CZentorDlg::EndRunBeforeClosing() {
  if (!IsRunActive()) return true;
  m_bClosing = true;
  KeepStopRequestedForClosing();
  if (m_nWorkerCallDepth > 0) {
    // Asked inside one of the worker's calls (while its message box is
    // shown): waiting here would hold that call, and the worker with it, for
    // good. The close is asked again once the call has returned.
    m_bCloseDeferred = true;
    return false;
  }
  if (m_bWaitingToClose) return false;  // an earlier close is waiting already
  m_bWaitingToClose = true;
  WaitWithMessages([this] {
    if (!IsRunActive()) return true;
    KeepStopRequestedForClosing();
    return false;
  });
  m_bWaitingToClose = false;
  return true;
}

// A Skip pending when the window closes would let the worker go on with the
// next file, so the request becomes a plain Stop; and since the worker clears
// the flags after a skipped file, the wait puts the Stop back until the run
// has finished.
void CZentorDlg::KeepStopRequestedForClosing() {
  if (m_bRunState && m_flags.Word() != zentor::CRequestFlags::kStop) {
    m_flags.Clear();
    m_flags.RequestStop();
  }
}

void CZentorDlg::StopWorkerWithoutWindow() {
  if (!IsRunActive()) return;
  m_bClosing = true;
  while (IsRunActive()) {
    KeepStopRequestedForClosing();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

BOOL CZentorDlg::CallForWorker(const std::function<void()>& fnCall) {
  return CallOnWindowThread([&] {
    ++m_nWorkerCallDepth;
    fnCall();
    --m_nWorkerCallDepth;
    if (m_nWorkerCallDepth == 0 && m_bCloseDeferred) {
      m_bCloseDeferred = false;
      PostMessage(WM_CLOSE);
    }
  });
}
