// The run controller: starting the worker, the requests, the worker's calls
// on the window and closing during a run.
#include "ui/run_controller.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {

constexpr char kThreadStartMessage[] = "Unable to start the comparison.";

}  // namespace

// Each switch clears the request flags, so a request made around one run
// cannot reach the next.
void CRunController::SetRunState(bool bRunning) {
  m_window.ShowRunState(bRunning);
  m_bRunState = bRunning;
  m_flags.Clear();
}

bool CRunController::Start(std::function<void(zentor::CRequestFlags&)> fnWork) {
  NoteShownProgress({});
  SetRunState(true);
  m_nActiveWorkers.fetch_add(1);
  const bool bStarted = m_window.StartWorkerThread([this, fnWork = std::move(fnWork)]() mutable {
    fnWork(m_flags);
    // The work and what it holds go first: once the count drops, the window
    // and this object may go.
    fnWork = nullptr;
    m_nActiveWorkers.fetch_sub(1);
  });
  if (!bStarted) {
    m_nActiveWorkers.fetch_sub(1);
    m_window.ShowMessageBox(kThreadStartMessage);
    SetRunState(false);
  }
  return bStarted;
}

void CRunController::NoteShownProgress(ShownProgress progress) {
  m_nShownTargets.store(progress.nTargets);
  m_nShownTarget.store(progress.nTarget);
}

void CRunController::ShowMessage(const char* pszText) {
  if (IsClosing()) return;
  CallForWorker([&] {
    if (!IsClosing()) m_window.ShowMessageBox(pszText);
  });
}

void CRunController::Finish() {
  CallForWorker([this] { SetRunState(false); });
}

bool CRunController::CallForWorker(const std::function<void()>& fnCall) {
  return m_window.CallOnUiThread([&] {
    ++m_nWorkerCallDepth;
    fnCall();
    --m_nWorkerCallDepth;
    if (m_nWorkerCallDepth == 0 && m_bCloseDeferred) {
      m_bCloseDeferred = false;
      m_window.PostCloseRequest();
    }
  });
}

bool CRunController::EndBeforeClosing() {
  if (!IsActive()) return true;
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
  m_window.PumpMessagesUntil([this] {
    if (!IsActive()) return true;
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
void CRunController::KeepStopRequestedForClosing() {
  if (m_bRunState && m_flags.Word() != zentor::CRequestFlags::kStop) {
    m_flags.Clear();
    m_flags.RequestStop();
  }
}

void CRunController::StopWithoutWindow() {
  if (!IsActive()) return;
  m_bClosing = true;
  while (IsActive()) {
    KeepStopRequestedForClosing();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
