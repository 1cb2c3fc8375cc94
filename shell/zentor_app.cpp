// Start-up of Zentor.exe: the common controls, then the main dialog, run
// modally; whatever way the dialog ends, the program ends after it.
#include "shell/zentor_app.h"

#include "ui/zentor_dlg.h"

CZentorApp::CZentorApp() {
  // Restart support alone, no data recovery; no application name of our own,
  // so the program file's name is used.
  m_dwRestartManagerSupportFlags = 1;
}

BOOL CZentorApp::InitInstance() {
  AfxInitCommonControls(ICC_WIN95_CLASSES);
  CWinApp::InitInstance();

  CZentorDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;

  // No message loop: the program ends here.
  return FALSE;
}
