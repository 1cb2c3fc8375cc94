// CDialogRunHost: what a batch run asks of the main window, from the worker
// thread: the status line under the path fields, message boxes, opening the
// finished report with the program registered for ".xls", and the run-finished
// step that puts the window back to idle. Each call reaches the window's thread
// through the window layer and returns when that thread has handled it.
#pragma once

#include <string>

#include "batch/batch_run.h"
#include "engine/status_line.h"

class CWnd;
class CZentorDlg;

class CDialogRunHost : public zentor::CRunHost {
 public:
  explicit CDialogRunHost(CZentorDlg& dlg);

  zentor::CStatusLine* GetStatusLine() override;
  void ShowMessage(const char* pszText) override;
  void OpenReport(const char* pszPath) override;
  void RunFinished() override;

 private:
  // The text of a static control.
  class CStatusControl : public zentor::CStatusLine {
   public:
    explicit CStatusControl(CWnd* pStatic) : m_pStatic(pStatic) {}
    bool Exists() const { return m_pStatic != nullptr; }
    std::string GetText() override;
    void SetText(const char* pszText) override;

   private:
    CWnd* m_pStatic;
  };

  CZentorDlg& m_dlg;
  CStatusControl m_status;
};
