// CZentorDlg: the program's main window, built from the main dialog template
// (IDD_ZENTOR_DIALOG). It binds its controls to two plain objects: the
// settings store (the settings file and the job's inputs, ui/settings_store.h)
// and the run controller (the request flags, the worker thread and closing
// during a run, ui/run_controller.h). Its handlers live in one file per
// concern:
//   zentor_dlg.cpp       construction, OnInitDialog, OnDestroy, the message map
//   dialog_settings.cpp  the controls' texts to and from the settings store,
//                        the deferred save
//   candidate_list.cpp   the list of candidate files and its deferred rebuild
//   dialog_run.cpp       Run, Stop and Skip, closing during a run, and what
//                        the run controller asks of the window
//   run_states.cpp       the idle and running states of the window
//   dialog_run_host.cpp  what a batch run asks of the window
//   pickers.cpp          the file picker and the folder browser
//   window_chrome.cpp    the minimised icon, painting the donation picture,
//                        stretching the controls with the window
//   side_panels.cpp      the donation address and the manual
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "batch/open_document.h"
#include "platform/window/afxwin.h"
#include "ui/dialog_run_host.h"
#include "ui/run_controller.h"
#include "ui/settings_store.h"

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

class CZentorDlg : public CDialogEx, private CRunWindow {
 public:
  // The settings file at its usual place; shows a message when its folder is
  // missing and cannot be created.
  CZentorDlg();
  // The settings in the given store.
  explicit CZentorDlg(CSettingsStore settings);
  ~CZentorDlg() override;

  BOOL OnInitDialog() override;
  // Enter and Escape (and the close box, through Cancel) end the dialog; during
  // a run they first stop the run and wait for its worker.
  void OnOK() override;
  void OnCancel() override;

  // How the finished report and the manual are handed to the user; the
  // registered program unless set otherwise before the window opens.
  void SetDocumentOpener(DocumentOpener pfnOpenDocument) { m_pfnOpenDocument = pfnOpenDocument; }

  // The settings file and the job of the last Run.
  const CSettingsStore& Settings() const { return m_settings; }
  // The request flags, the worker and the closing protocol.
  const CRunController& RunControl() const { return m_run; }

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
  // Control texts are read with this limit, the terminating zero included.
  static constexpr int kControlTextLimit = static_cast<int>(CSettingsStore::kTextLimit);
  // A control's text, at most kControlTextLimit - 1 characters; empty when the
  // control does not exist.
  std::string ControlText(int nID) const;

  // The settings store's inputs and the controls (dialog_settings.cpp).
  void LoadSettings();
  void SaveSettings();
  void ShowSettings(const WindowSettings& settings);

  // Rebuilds the candidate list from the directory, the filter and the
  // "Sub Folders" box.
  void RefreshFileList();

  // Run (dialog_run.cpp): the inputs of a job, and what the run controller
  // asks of the window.
  RunInputs ReadRunInputs() const;
  std::vector<std::string> SelectedFiles() const;
  bool StartWorkerThread(std::function<void()> fnThread) override;
  bool CallOnUiThread(const std::function<void()>& fnCall) override;
  void PumpMessagesUntil(const std::function<bool()>& fnDone) override;
  void PostCloseRequest() override;
  void ShowRunState(bool bRunning) override;
  void ShowMessageBox(const char* pszText) override;

  // Window chrome.
  void PaintDonationPicture();
  void StretchControls();

  HICON m_hIcon = nullptr;
  CSettingsStore m_settings;
  CRunController m_run{*this};
  DocumentOpener m_pfnOpenDocument = &zentor::OpenWithRegisteredProgram;

  DECLARE_MESSAGE_MAP()
};
