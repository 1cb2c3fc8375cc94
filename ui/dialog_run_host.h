// CDialogRunHost: what a batch run asks of the main window, from the worker
// thread: the status line under the path fields, message boxes, opening the
// finished report with the program registered for ".xls", and the run-finished
// step that puts the window back to idle. Each call reaches the window's thread
// through the window layer and returns when that thread has handled it.
#pragma once

#include <string>

#include "batch/batch_run.h"

class CWnd;
class CZentorDlg;

class CDialogRunHost : public zentor::CRunHost {
 public:
  explicit CDialogRunHost(CZentorDlg& dlg);

  void ShowProgress(const zentor::RunProgress& progress) override;
  void ShowMessage(const char* pszText) override;
  void OpenReport(const char* pszPath) override;
  void RunFinished() override;

 private:
  CZentorDlg& m_dlg;
  CWnd* m_pStatus;         // the status line; null when the window has none
  std::string m_strShown;  // its text as last set
  bool m_bShown = false;   // whether the run has set it yet
};
