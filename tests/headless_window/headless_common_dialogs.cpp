// The open-file dialog and the folder browser on the headless layer: the
// test's handlers answer them as the user would.
#include <cstring>

#include "tests/headless_window/headless_state.h"

using headless_impl::GetState;

// An owner already set in m_ofn wins over the parent window. The handler gets m_ofn by reference,
// so what it writes there is what the caller reads afterwards.
INT_PTR CFileDialog::DoModal() {
  if (m_ofn.hwndOwner == nullptr && m_pParentWnd != nullptr) m_ofn.hwndOwner = m_pParentWnd->m_hWnd;
  // Running a copy lets the handler install another one without destroying the function being
  // executed.
  std::function<INT_PTR(OPENFILENAMEA&)> fnHandler = GetState().m_fnFileDialog;
  return fnHandler ? fnHandler(m_ofn) : IDCANCEL;
}

// A temporary node stands for the browser window, so that the callback has a handle to send its
// selection message to. FolderBrowserProc stores that selection in the node, and it is read back
// here before the node goes.
BOOL AfxBrowseForFolder(const AfxBrowseInfo& info) {
  headless_impl::ClaimUiThread();
  headless_impl::Node& node = headless_impl::NewNode(nullptr);
  node.strClass = headless_impl::kFolderBrowserClass;
  const HWND hBrowser = headless_impl::HandleOf(node);
  headless::FolderBrowserView view;
  view.strTitle = info.lpszTitle != nullptr ? info.lpszTitle : "";
  view.nFlags = info.ulFlags;
  view.hOwner = info.hwndOwner;
  view.bHasCallback = info.lpfn != nullptr;
  if (info.lpfn != nullptr) info.lpfn(hBrowser, BFFM_INITIALIZED, 0, info.lParam);
  // The node is looked up again by handle because the callback has run in between; if it is gone,
  // the view reports no preselection.
  if (const headless_impl::Node* pNode = headless_impl::FindNode(hBrowser)) {
    view.bPreselected = pNode->nCheck == BST_CHECKED;
    view.strPreselected = pNode->strText;
  }
  headless_impl::DestroyNode(hBrowser);
  std::function<bool(const headless::FolderBrowserView&, std::string&)> fnHandler =
      GetState().m_fnFolderBrowser;
  std::string strChosen;
  if (!fnHandler || !fnHandler(view, strChosen)) return FALSE;
  // The caller's buffer must hold AFX_BROWSE_NAME_SIZE bytes, as a longer path is cut to one less
  // plus the terminator. On cancel it is left untouched.
  const size_t nCount = std::min(strChosen.size(), static_cast<size_t>(AFX_BROWSE_NAME_SIZE - 1));
  std::memcpy(info.pszDisplayName, strChosen.data(), nCount);
  info.pszDisplayName[nCount] = '\0';
  return TRUE;
}

namespace headless {

void SetFileDialogHandler(std::function<INT_PTR(OPENFILENAMEA&)> fnHandler) {
  GetState().m_fnFileDialog = std::move(fnHandler);
}

void AcceptFile(OPENFILENAMEA& ofn, const std::string& strPath) {
  if (ofn.lpstrFile == nullptr || ofn.nMaxFile == 0) return;
  const size_t nCount = std::min(strPath.size(), static_cast<size_t>(ofn.nMaxFile) - 1);
  std::memcpy(ofn.lpstrFile, strPath.data(), nCount);
  ofn.lpstrFile[nCount] = '\0';
  // For "C:\data\a.xls" the last separator is at 7, so the name offset is 8; a path without a
  // separator gives 0.
  const size_t nName = strPath.find_last_of("\\/");
  ofn.nFileOffset = static_cast<WORD>(nName == std::string::npos ? 0 : nName + 1);
}

void SetFolderBrowserHandler(
    std::function<bool(const FolderBrowserView&, std::string& strChosen)> fnHandler) {
  GetState().m_fnFolderBrowser = std::move(fnHandler);
}

}  // namespace headless
