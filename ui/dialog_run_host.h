// CDialogRunHost: what a batch run asks of the main window, from the worker
// thread: the status line under the path fields, message boxes, opening the
// finished report with the program registered for ".xls", and the run-finished
// step that puts the window back to idle. Each call reaches the window's
// thread (the status line's through the window layer, the others through the
// run controller) and returns when that thread has handled it.
#pragma once

#include <string>

#include "batch/batch_run.h"
#include "batch/open_document.h"
#include "engine/status_line.h"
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

  CRunController& m_run;
  DocumentOpener m_pfnOpenDocument;
  CStatusControl m_status;
};
