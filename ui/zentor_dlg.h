// CZentorDlg: the program's main window, built from the main dialog template
// (IDD_ZENTOR_DIALOG). It holds the inputs of a comparison job, the batch job
// that Run fills from them for the worker thread, the request flags that Stop
// and Skip set, and the path of the settings file. Its handlers live in one
// file per concern:
//   zentor_dlg.cpp       construction, OnInitDialog, OnDestroy, the message map
//   settings_store.cpp   the settings file and the deferred save
//   candidate_list.cpp   the list of candidate files and its deferred rebuild
//   run_control.cpp      Run, Stop and Skip
//   run_states.cpp       the idle and running states of the window
//   run_closing.cpp      closing the window while a run is in progress
//   dialog_run_host.cpp  the worker thread and what it asks of the window
//   pickers.cpp          the file picker and the folder browser
//   window_chrome.cpp    the minimised icon, painting the donation picture,
//                        stretching the controls with the window
//   side_panels.cpp      the donation address and the manual
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "batch/batch_run.h"
#include "batch/open_document.h"
#include "engine/request_flags.h"
#include "platform/window/afxwin.h"
#include "support/text_string.h"

// Timers of the main window: the deferred save of the settings and the
// deferred rebuild of the candidate list, each one second after the last
// relevant change.
constexpr UINT_PTR TIMER_SAVE_SETTINGS = 1000;
constexpr UINT_PTR TIMER_REFRESH_LIST = 1001;
constexpr UINT TIMER_DELAY_MS = 1000;

// The new far edge (right or bottom) of a control's normal position when the
// window is resized: nClientFar is the dialog's client edge, nControlNear and
// nControlFar the control's client edges (all in screen coordinates),
// nNormalNear the near edge of its normal position. The far edge follows the
// client edge at a small margin; a control being shrunk keeps a floor.
LONG StretchedEdge(LONG nClientFar, LONG nControlNear, LONG nControlFar, LONG nNormalNear);

// Opens a document with the program registered for an extension; the form of
// OpenWithRegisteredProgram.
using DocumentOpener = bool (*)(const char* pszDocumentPath, const char* pszExtension,
                                const zentor::ShowMessage& showMessage);

class CZentorDlg : public CDialogEx {
 public:
  // Builds the settings path; shows a message when its folder is missing and
  // cannot be created.
  CZentorDlg();
  ~CZentorDlg() override;

  BOOL OnInitDialog() override;
  // Enter and Escape (and the close box, through Cancel) end the dialog; during
  // a run they first stop the run and wait for its worker.
  void OnOK() override;
  void OnCancel() override;

  // Settings store: LoadSettings fills the controls from the settings file
  // (returns 1); SaveSettings writes the controls' texts (returns 0 when a load
  // is in progress and nothing was written, else 1).
  int LoadSettings();
  int SaveSettings();

  // Rebuilds the candidate list from the directory, the filter and the
  // "Sub Folders" box.
  void RefreshFileList();

  // Run states: the running state (inputs disabled, Stop and Skip enabled) and
  // the idle state; both clear the request flags.
  void DisableInputsForRun();
  void EnableInputsAfterRun();

  // True from the start of a run until its worker thread has returned.
  bool IsRunActive() const { return m_nActiveWorkers.load() > 0; }

  HICON m_hIcon = nullptr;
  CTextString m_strIniPath;       // empty: there is no settings folder
  zentor::CRequestFlags m_flags;  // stop in the low byte, skip in the high byte
  BYTE m_bLoadingSettings = 0;
  // The job: its source, directory, selected names, window size and quick
  // filter are written by Run before the worker starts and only read by it;
  // the numbers start at 0 and keep their values from one Run to the next.
  zentor::BatchJob m_job;

  // How the finished report and the manual are handed to the user.
  DocumentOpener m_pfnOpenDocument = &zentor::OpenWithRegisteredProgram;

 protected:
  void OnSysCommand(UINT nID, LPARAM lParam);
  HCURSOR OnQueryDragIcon();
  void OnDestroy();
  void OnTimer(UINT_PTR nIDEvent);
  void OnSettingsFieldChange();
  void OnListFieldChange();
  void OnRun();
  void OnStop();
  void OnSkip();
  void OnBrowseSourceFile();
  void OnBrowseDirectory();
  void OnPaint();
  void OnSizing(UINT fwSide, LPRECT pRect);
  void OnSize(UINT nType, int cx, int cy);
  void OnCopyAddress();
  void OnOpenManual();

 private:
  friend class CDialogRunHost;

  // Control texts are read with this limit, the terminating zero included.
  static constexpr int kControlTextLimit = 1023;
  // A control's text, at most kControlTextLimit - 1 characters; empty when the
  // control does not exist.
  std::string ControlText(int nID) const;

  // Settings store.
  void MakeSettingsPath();
  const char* SettingsFile() const;
  void LoadTextSetting(const char* pszKey, const char* pszDefault, int nID);
  void LoadSubFolders();

  // Run control.
  bool ParseWindowSize();
  bool ParseQuickFilter();
  void CollectSelectedFiles();
  void StartWorker();

  // Run states.
  void SetRunState(bool bRunning);

  // Window chrome.
  void PaintDonationPicture();
  void StretchControls();

  // Closing during a run: true when the window may go now.
  bool EndRunBeforeClosing();
  void KeepStopRequestedForClosing();
  // The last resort of the destructor: a worker still running is stopped and
  // waited for; its calls on the window, which is gone, return at once.
  void StopWorkerWithoutWindow();

  // The worker thread and its calls on the window (dialog_run_host.cpp).
  static UINT BatchRunThreadProc(LPVOID pParam);
  bool IsClosing() const { return m_bClosing.load(); }
  // From the worker: runs fnCall on the window's thread, keeping count of the
  // calls in progress there, so that a close asked for inside one of them
  // (while its message box is shown) is carried out once it has returned.
  BOOL CallForWorker(const std::function<void()>& fnCall);
  void ShowRunMessage(const char* pszText);
  void FinishRun();

  std::atomic<int> m_nActiveWorkers{0};
  std::atomic<bool> m_bClosing{false};
  // Window thread only.
  bool m_bRunState = false;
  bool m_bWaitingToClose = false;
  bool m_bCloseDeferred = false;
  int m_nWorkerCallDepth = 0;

  DECLARE_MESSAGE_MAP()
};
