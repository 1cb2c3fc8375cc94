// The folder browser of the directory picker.
#include "ui/folder_browser.h"

namespace Tallix {

int BrowseForDirectory(CTextString& strDirectory) {
  char szName[AFX_BROWSE_NAME_SIZE] = {};
  AfxBrowseInfo info;
  info.hwndOwner = nullptr;
  info.pszDisplayName = szName;
  info.lpszTitle = "Select directory with files to compare.";
  info.ulFlags = BIF_EDITBOX;
  if (!strDirectory.IsEmpty()) {
    info.lpfn = &BrowseCallback;
    // The callback receives this pointer as lpData, so strDirectory must not change until the
    // browser has returned; it is assigned only afterwards.
    info.lParam = reinterpret_cast<LPARAM>(strDirectory.Text());
  }
  if (!AfxBrowseForFolder(info)) return 0;
  strDirectory.Assign(szName);
  return 1;
}

int CALLBACK BrowseCallback(HWND hWnd, UINT uMsg, LPARAM, LPARAM lpData) {
  if (uMsg != BFFM_INITIALIZED) return 0;
  CWnd browser;
  browser.Attach(hWnd);
  // TRUE tells the browser that lpData is a path string, not an item identifier list.
  browser.SendMessage(BFFM_SETSELECTIONA, TRUE, lpData);
  // Without this, the destructor of the temporary CWnd would destroy the browser's window.
  browser.Detach();
  return 0;
}

}  // namespace Tallix
