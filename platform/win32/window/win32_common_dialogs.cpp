// The open-file dialog and the folder browser over the Win32 common dialogs
// and the shell.
#include <shlobj.h>

#include "platform/win32/window/win32_window.h"

namespace {

// A hook that leaves everything to the dialog's own processing, for callers
// that ask for a hook without giving one.
UINT_PTR CALLBACK DefaultHook(HWND, UINT, WPARAM, LPARAM) {
  return 0;
}

HWND MainWindow() {
  CWinApp* pApp = AfxGetApp();
  CWnd* pMain = pApp != nullptr ? pApp->m_pMainWnd : nullptr;
  return pMain != nullptr && pMain->IsWindow() ? pMain->m_hWnd : nullptr;
}

}  // namespace

INT_PTR CFileDialog::DoModal() {
  if (m_ofn.hwndOwner == nullptr) {
    m_ofn.hwndOwner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : MainWindow();
  }
  if ((m_ofn.Flags & OFN_ENABLEHOOK) != 0 && m_ofn.lpfnHook == nullptr) {
    m_ofn.lpfnHook = &DefaultHook;
  }
  BOOL bAccepted = m_bOpenFileDialog ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
  return bAccepted ? IDOK : IDCANCEL;
}

BOOL AfxBrowseForFolder(const AfxBrowseInfo& info) {
  BROWSEINFOA browse{};
  browse.hwndOwner = info.hwndOwner;
  browse.pidlRoot = nullptr;
  browse.pszDisplayName = info.pszDisplayName;
  browse.lpszTitle = info.lpszTitle;
  browse.ulFlags = info.ulFlags;
  browse.lpfn = info.lpfn;
  browse.lParam = info.lParam;
  PIDLIST_ABSOLUTE pItems = SHBrowseForFolderA(&browse);
  if (pItems == nullptr) return FALSE;
  // An item without a file-system path leaves the display name in the buffer.
  SHGetPathFromIDListA(pItems, info.pszDisplayName);
  IMalloc* pMalloc = nullptr;
  if (SUCCEEDED(SHGetMalloc(&pMalloc)) && pMalloc != nullptr) {
    pMalloc->Free(pItems);
    pMalloc->Release();
  }
  return TRUE;
}
