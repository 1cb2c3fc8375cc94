// The parts of CWnd that do not depend on the platform: message dispatch,
// default handlers, the wrappers of child controls and the dialog-item helpers.
#include <cstring>

#include "platform/window/afx_backend.h"
#include "platform/window/controls.h"
#include "platform/window/wnd.h"

namespace {

const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, nullptr}};
// The null base function ends the walk in AfxFindMessageEntry, and the empty table sends what
// derived maps leave over to DefWindowProc.
const AFX_MSGMAP kWndMessageMap = {nullptr, &kNoEntries[0]};

std::unique_ptr<CWnd> NewWrapper(const std::string& strClass) {
  if (strClass == "Edit") return std::make_unique<CEdit>();
  if (strClass == "Button") return std::make_unique<CButton>();
  if (strClass == "ListBox") return std::make_unique<CListBox>();
  if (strClass == "ComboBox") return std::make_unique<CComboBox>();
  if (strClass == "Static") return std::make_unique<CStatic>();
  return std::make_unique<CWnd>();
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool SameClass(const char* pszA, const char* pszB) {
  for (; *pszA != '\0' && *pszB != '\0'; ++pszA, ++pszB) {
    char a = (*pszA >= 'A' && *pszA <= 'Z') ? static_cast<char>(*pszA - 'A' + 'a') : *pszA;
    char b = (*pszB >= 'A' && *pszB <= 'Z') ? static_cast<char>(*pszB - 'A' + 'a') : *pszB;
    if (a != b) return false;
  }
  // At least one string has ended here; they are equal only if both have. "Edit" against "EditBox"
  // compares the terminating zero with 'B' and fails.
  return *pszA == *pszB;
}

// The class names as the layer's wrappers spell them.
std::string CanonicalClass(const std::string& strClass) {
  for (const char* pszKnown : {"Edit", "Button", "ListBox", "ComboBox", "Static"}) {
    if (SameClass(strClass.c_str(), pszKnown)) return pszKnown;
  }
  // An unknown class passes through unchanged and gets a plain CWnd from NewWrapper.
  return strClass;
}

}  // namespace

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  return &kWndMessageMap;
}
const AFX_MSGMAP* CWnd::GetMessageMap() const {
  return GetThisMessageMap();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the map look-up, so no class's map can take it. lParam points to the caller's
  // function object, which must stay alive until this returns.
  if (message == WM_AFX_CALL) {
    (*reinterpret_cast<const std::function<void()>*>(lParam))();
    return 1;
  }
  // GetMessageMap is virtual, so the search starts at the most derived map and a derived entry
  // hides a base one for the same message.
  const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageEntry(GetMessageMap(), message, wParam);
  CurrentMessage current{message, wParam, lParam};
  // A handler may send this window another message and re-enter here. Saving the outer record and
  // restoring it afterwards keeps Default working on the outer message, and leaves no pointer to
  // this stack frame.
  const CurrentMessage* pPrevious = m_pCurrentMessage;
  m_pCurrentMessage = &current;
  LRESULT lResult = pEntry != nullptr ? pEntry->pfnThunk(this, wParam, lParam)
                                      : DefWindowProc(message, wParam, lParam);
  m_pCurrentMessage = pPrevious;
  return lResult;
}

LRESULT CWnd::Default() {
  if (m_pCurrentMessage == nullptr) return 0;
  // Default processing gets the parameters as they arrived, even if the handler was called with
  // other values. Outside a message there is nothing to process and the result is 0.
  const CurrentMessage current = *m_pCurrentMessage;
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

void CWnd::OnTimer(UINT_PTR) {
  Default();
}
void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnClose() {
  Default();
}
void CWnd::OnPaint() {
  Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
  Default();
}
// Unlike the void handlers, whose thunks return a fixed result, this one passes the default result
// back to the sender.
HCURSOR CWnd::OnQueryDragIcon() {
  return reinterpret_cast<HCURSOR>(Default());
}
void CWnd::OnSizing(UINT, LPRECT) {
  Default();
}
void CWnd::OnSize(UINT, int, int) {
  Default();
}
void CWnd::OnFinalRelease() {}

BOOL CWnd::Attach(HWND hWnd) {
  // An object already attached must be detached first; the old handle is never silently replaced.
  if (m_hWnd != nullptr || hWnd == nullptr) return FALSE;
  m_hWnd = hWnd;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  m_hWnd = nullptr;
  return hWnd;
}

CWnd* CWnd::WrapperFor(HWND hWnd) const {
  if (hWnd == nullptr) return nullptr;
  // Asked before locking, so m_wrapperLock is not held during the backend call.
  std::string strClass = CanonicalClass(AfxBackendClassName(hWnd));
  std::lock_guard<std::mutex> lock(m_wrapperLock);
  auto it = m_mapWrappers.find(hWnd);
  // Repeated look-ups of one handle give the same object, so callers may keep the pointer.
  if (it != m_mapWrappers.end()) return it->second.get();
  std::unique_ptr<CWnd> pWrapper = NewWrapper(strClass);
  pWrapper->m_hWnd = hWnd;
  CWnd* pResult = pWrapper.get();
  m_mapWrappers.emplace(hWnd, std::move(pWrapper));
  return pResult;
}

// The window is gone: the wrappers stay (a thread may still hold one) but
// lose their handles, so whatever they are asked does nothing.
void CWnd::ReleaseWrappers() {
  // The same lock as in WrapperFor, since another thread may be adding a wrapper during this loop.
  std::lock_guard<std::mutex> lock(m_wrapperLock);
  for (auto& entry : m_mapWrappers) entry.second->m_hWnd = nullptr;
  if (m_pSystemMenu) m_pSystemMenu->m_hMenu = nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const {
  return WrapperFor(AfxBackendGetDlgItem(m_hWnd, nID));
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) {
  if (CWnd* pItem = GetDlgItem(nID)) pItem->SetWindowText(lpszString);
}

UINT CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
  // Done before the look-up, so a missing control leaves an empty string. With nMaxCount 0 the
  // buffer is not touched here.
  if (nMaxCount > 0) lpStr[0] = '\0';
  CWnd* pItem = GetDlgItem(nID);
  return pItem != nullptr ? static_cast<UINT>(pItem->GetWindowText(lpStr, nMaxCount)) : 0u;
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
  CWnd* pItem = GetDlgItem(nIDButton);
  // A missing control reads as 0, the same as BST_UNCHECKED.
  return pItem != nullptr ? static_cast<UINT>(pItem->SendMessage(BM_GETCHECK)) : 0u;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
  if (CWnd* pItem = GetDlgItem(nIDButton)) pItem->SendMessage(BM_SETCHECK, nCheck);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  CWnd* pItem = GetDlgItem(nID);
  // A missing control gives 0, not CB_ERR or LB_ERR, so CB_GETCURSEL then looks like the first
  // item. ApplyInitialData relies on this to pass over items without a control.
  return pItem != nullptr ? pItem->SendMessage(message, wParam, lParam) : 0;
}
