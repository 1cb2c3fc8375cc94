// CDialogRunHost: what a batch run asks of the main window, from the worker
// thread: the status line under the path fields (the run's progress in the
// program's words), message boxes, opening the finished report with the
// program registered for ".xls", and the run-finished step that puts the
// window back to idle. Each call reaches the window's thread (the status
// line's through the window layer, the others through the run controller)
// and returns when that thread has handled it.
#pragma once

#include <string>

#include "batch/batch_run.h"
#include "batch/open_document.h"
#include "ui/run_controller.h"

class CWnd;

// Opens a document with the program registered for an extension; the form of
// OpenWithRegisteredProgram.
using DocumentOpener = bool (*)(const char* pszDocumentPath, const char* pszExtension,
                                const zentor::ShowMessage& showMessage);

class CDialogRunHost : public zentor::CRunHost {
 public:
  // pStatic: the status line, or null; pfnOpenDocument: how the report is
  // opened, or null to leave it.
  CDialogRunHost(CWnd* pStatic, CRunController& run, DocumentOpener pfnOpenDocument);

  void ShowProgress(const zentor::RunProgress& progress) override;
  void ShowMessage(const char* pszText) override;
  void OpenReport(const char* pszPath) override;
  void RunFinished() override;

 private:
  CRunController& m_run;
  DocumentOpener m_pfnOpenDocument;
  CWnd* m_pStatus;         // the status line; null when the window has none
  std::string m_strShown;  // its text as last set
  bool m_bShown = false;   // whether the run has set it yet
};
