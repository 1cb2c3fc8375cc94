// CRunController: the run of the main window apart from its controls: the
// request flags that Stop and Skip set, the worker thread and its calls on
// the window, and the protocol of closing the window during a run. A plain
// class: what it needs of the window comes through CRunWindow, so it is
// tested with a stand-in for the window.
//
// Closing during a run: the worker uses the window until its end, so the
// window may not go before it. Closing turns the run's request into a Stop
// and waits for the worker while window messages and the worker's calls keep
// being handled; messages the worker would show from then on are left out.
#pragma once

#include <atomic>
#include <functional>

#include "engine/request_flags.h"

// What the run controller needs of its window.
class CRunWindow {
 public:
  virtual ~CRunWindow() = default;
  // Runs fnThread on a new thread; false when no thread could be started.
  virtual bool StartWorkerThread(std::function<void()> fnThread) = 0;
  // From another thread: runs fnCall on the window's thread and returns once
  // it has run there; false (without running it) when the window is gone.
  virtual bool CallOnUiThread(const std::function<void()>& fnCall) = 0;
  // On the window's thread: keeps window messages and calls from other
  // threads flowing until fnDone returns true.
  virtual void PumpMessagesUntil(const std::function<bool()>& fnDone) = 0;
  // Asks the window to close again, after the current message.
  virtual void PostCloseRequest() = 0;
  // Switches the controls to the running state or back to idle.
  virtual void ShowRunState(bool bRunning) = 0;
  // A message box, on the window's thread.
  virtual void ShowMessageBox(const char* pszText) = 0;
};

class CRunController {
 public:
  explicit CRunController(CRunWindow& window) : m_window(window) {}
  CRunController(const CRunController&) = delete;
  CRunController& operator=(const CRunController&) = delete;

  // On the window's thread. Puts the window into its running state (the
  // request flags cleared) and runs fnWork(flags) on a worker thread. If no
  // thread can be started the user is told and the window goes back to idle;
  // false then.
  bool Start(std::function<void(zentor::CRequestFlags&)> fnWork);
  void RequestStop() { m_flags.RequestStop(); }
  void RequestSkip() { m_flags.RequestSkip(); }
  const zentor::CRequestFlags& Flags() const { return m_flags; }
  // True from the start of a run until its worker thread has returned.
  bool IsActive() const { return m_nActiveWorkers.load() > 0; }
  // True once the window has begun to close during a run.
  bool IsClosing() const { return m_bClosing.load(); }

  // Where the run stood when its progress was last shown, as numbers: the
  // target being compared (from 0) of how many, or -1 while the source is
  // prepared and before the run shows anything.
  struct ShownProgress {
    long nTarget = -1;
    long nTargets = 0;
  };
  // From the worker, once the window shows its progress.
  void NoteShownProgress(ShownProgress progress);
  ShownProgress LastShownProgress() const {
    return {m_nShownTarget.load(), m_nShownTargets.load()};
  }

  // From the worker: a message box on the window's thread, left out once the
  // window is closing.
  void ShowMessage(const char* pszText);
  // From the worker: the run is over, the window goes back to idle.
  void Finish();
  // From the worker: runs fnCall on the window's thread, keeping count of
  // the calls in progress there, so that a close asked for inside one of them
  // (while its message box is shown) is carried out once it has returned.
  bool CallForWorker(const std::function<void()>& fnCall);

  // On the window's thread, when the window is about to close: true when it
  // may go now (no run, or its worker has returned after a Stop).
  bool EndBeforeClosing();
  // The last resort when the window is gone already: a worker still running
  // is stopped and waited for; its calls on the window return at once.
  void StopWithoutWindow();

 private:
  void SetRunState(bool bRunning);
  void KeepStopRequestedForClosing();

  CRunWindow& m_window;
  zentor::CRequestFlags m_flags;  // stop in the low byte, skip in the high byte
  std::atomic<int> m_nActiveWorkers{0};
  std::atomic<bool> m_bClosing{false};
  std::atomic<long> m_nShownTarget{-1};
  std::atomic<long> m_nShownTargets{0};
  // Window thread only.
  bool m_bRunState = false;
  bool m_bWaitingToClose = false;
  bool m_bCloseDeferred = false;
  int m_nWorkerCallDepth = 0;
};
