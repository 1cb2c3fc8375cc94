// The application object, worker threads, message boxes and resources.
//
// The program defines one global object of a class derived from CWinApp; its
// entry point calls AfxWinMain, which runs InitInstance. When InitInstance
// returns FALSE the program ends (a dialog program runs its dialog inside it).
#pragma once

#include <string>
#include <vector>

#include "platform/window/wnd.h"

class CWinApp {
 public:
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance();
  // The message loop, when InitInstance returned TRUE.
  virtual int Run();
  virtual int ExitInstance();

  HICON LoadIcon(UINT nIDResource) const;

  CWnd* m_pMainWnd = nullptr;
  LPCSTR m_pszAppName = nullptr;  // caption of message boxes
  DWORD m_dwRestartManagerSupportFlags = 0;
};

CWinApp* AfxGetApp();
// Runs the application object: InitInstance, then Run when it returned TRUE.
// Returns the process exit code.
int AfxWinMain();

// Initializes the common control classes (ICC_... flags); TRUE on success.
BOOL AfxInitCommonControls(DWORD dwIccClasses);

// A message box owned by the main window, with the application's name as its
// caption. From any thread: the box is shown on the main window's thread and
// the call returns the button the user chose (IDOK, IDCANCEL, ...).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// A worker thread. Deletes itself when its function returns.
using AFX_THREADPROC = UINT (*)(LPVOID pParam);

class CWinThread {
 public:
  virtual ~CWinThread() = default;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;
};

// Starts fnThread(pParam) on a new thread; returns null when the thread
// cannot be started.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

// Resources of the program file.
// Copies string resource nID into the buffer; returns its length (0: missing).
int AfxLoadString(UINT nID, LPSTR lpszBuf, int nMaxBuf);
// The bytes of an RCDATA resource; false when it is missing.
bool AfxLoadResourceData(UINT nID, std::vector<unsigned char>& bytes);

// Puts a text on the clipboard for the given window; TRUE on success.
BOOL AfxSetClipboardText(CWnd* pWnd, LPCSTR lpszText);
