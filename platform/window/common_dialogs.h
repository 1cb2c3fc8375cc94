// The system's common dialogs that the application's pickers use: the
// open-file dialog (CFileDialog, run modally over its OPENFILENAMEA) and the
// folder browser (AfxBrowseForFolder, with a callback that may preselect a
// folder once the browser is up).
#pragma once

#include "platform/window/wnd.h"

#ifndef BIF_EDITBOX
#define BIF_EDITBOX 0x0010u
#endif
#ifndef BFFM_INITIALIZED
#define BFFM_INITIALIZED 1
#endif
#ifndef BFFM_SETSELECTIONA
#define BFFM_SETSELECTIONA (WM_USER + 102)
#endif

class CFileDialog {
 public:
  // The open (or save) dialog with its flags and an optional default
  // extension and filter (in the system's form: pairs of zero-terminated
  // texts). The layer keeps no file buffer of its own: the caller points
  // m_ofn.lpstrFile at one, so an initial file name given here is not used.
  // The dialog is the system's explorer-style one whatever bVistaStyle says.
  explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr,
                       LPCSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr, DWORD dwSize = 0,
                       BOOL bVistaStyle = TRUE);
  virtual ~CFileDialog();
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  // Runs the dialog over m_ofn (without an owner, the main window owns it);
  // IDOK when the user accepted a choice, IDCANCEL otherwise.
  virtual INT_PTR DoModal();

  OPENFILENAMEA m_ofn{};

 protected:
  BOOL m_bOpenFileDialog;
  CWnd* m_pParentWnd;
  BOOL m_bVistaStyle;
};

// The folder browser's callback: browser window, message, parameter, data.
using AFX_BROWSE_CALLBACK = int(CALLBACK*)(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

// Bytes of the folder browser's display-name buffer (MAX_PATH plus room).
constexpr int AFX_BROWSE_NAME_SIZE = 272;

struct AfxBrowseInfo {
  HWND hwndOwner = nullptr;
  LPSTR pszDisplayName = nullptr;  // AFX_BROWSE_NAME_SIZE bytes
  LPCSTR lpszTitle = nullptr;
  UINT ulFlags = 0;
  AFX_BROWSE_CALLBACK lpfn = nullptr;
  LPARAM lParam = 0;
};

// Shows the folder browser. TRUE when the user chose a folder: the display
// name buffer then holds the folder's path (for an item without a path, its
// display name). FALSE when the user cancelled.
BOOL AfxBrowseForFolder(const AfxBrowseInfo& info);
