// CWnd and CMenu over the Win32 API. Operations that Windows allows only on
// the window's own thread (timers, enabling) travel there with WM_AFX_CALL;
// the others are sent messages already, which wait for that thread.
#include <algorithm>

#include "platform/win32/window/win32_window.h"
#include "platform/window/afx_backend.h"

namespace {

// Two window properties tie a handle to its CWnd: one holds the object, the other the window
// procedure that was installed before. Subclass puts LayerWindowProc in front, which looks up the
// object for each message and calls its WindowProc; CWnd::DefWindowProc hands messages on to the
// saved procedure, and WM_NCDESTROY undoes the tie. Members that need the window's own thread go
// through OnWindowThread, while many others call the API directly after a null check of m_hWnd.
constexpr const char* kObjectProp = "ZentorWndObject";
constexpr const char* kSuperProp = "ZentorWndSuper";

WNDPROC SuperProc(HWND hWnd) {
  return reinterpret_cast<WNDPROC>(GetPropA(hWnd, kSuperProp));
}

// Undoes Subclass when the window's last message arrives.
void Unsubclass(HWND hWnd, CWnd* pWnd) {
  WNDPROC pfnSuper = SuperProc(hWnd);
  if (pfnSuper != nullptr) {
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
  }
  RemovePropA(hWnd, kObjectProp);
  RemovePropA(hWnd, kSuperProp);
  if (pWnd != nullptr) {
    // From here on the object has no window: with m_hWnd null, the members that test it return
    // their defaults.
    AfxWindowAccess::ReleaseWrappers(*pWnd);
    AfxWindowAccess::SetPermanent(*pWnd, false);
    pWnd->m_hWnd = nullptr;
  }
}

LRESULT CALLBACK LayerWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = static_cast<CWnd*>(GetPropA(hWnd, kObjectProp));
  // Read before Unsubclass removes the property, so that WM_NCDESTROY can still be passed to the
  // previous procedure.
  WNDPROC pfnSuper = SuperProc(hWnd);
  if (message == WM_NCDESTROY) {
    Unsubclass(hWnd, pWnd);
    return pfnSuper != nullptr ? CallWindowProcA(pfnSuper, hWnd, message, wParam, lParam)
                               : DefWindowProcA(hWnd, message, wParam, lParam);
  }
  // The window can outlive its object, since ~CWnd removes the object property; messages then
  // bypass the object.
  if (pWnd == nullptr) {
    return pfnSuper != nullptr ? CallWindowProcA(pfnSuper, hWnd, message, wParam, lParam)
                               : DefWindowProcA(hWnd, message, wParam, lParam);
  }
  return pWnd->WindowProc(message, wParam, lParam);
}

// Runs fnCall on the thread of the window (its top-level window receives the
// call); the result, or fallback when the window is gone.
template <class R, class F>
R OnWindowThread(HWND hWnd, R fallback, F fnCall) {
  if (hWnd == nullptr || !::IsWindow(hWnd)) return fallback;
  if (win32_window::OnOwnerThread(hWnd)) return fnCall();
  R result = fallback;
  // Passing the address of a local is enough because SendMessageA returns only after the receiver
  // has handled the message.
  std::function<void()> fnWrapped = [&] { result = fnCall(); };
  HWND hRoot = GetAncestor(hWnd, GA_ROOT);
  // A zero reply counts as a call that did not run, so the receiver of WM_AFX_CALL must answer
  // nonzero for result to be used.
  if (SendMessageA(hRoot != nullptr ? hRoot : hWnd, WM_AFX_CALL, 0,
                   reinterpret_cast<LPARAM>(&fnWrapped)) == 0) {
    return fallback;
  }
  return result;
}

void MapRect(HWND hFrom, HWND hTo, LPRECT lpRect) {
  // The count 2 treats the RECT as two adjacent points, left/top and right/bottom; a null handle
  // means screen coordinates.
  MapWindowPoints(hFrom, hTo, reinterpret_cast<POINT*>(lpRect), 2);
}

}  // namespace

namespace win32_window {

// Call this once per window: a second call would save LayerWindowProc as its own predecessor.
void Subclass(HWND hWnd, CWnd& wnd) {
  wnd.m_hWnd = hWnd;
  AfxWindowAccess::SetPermanent(wnd, true);
  // Set before the procedure is swapped, so that LayerWindowProc finds the object from its first
  // message on.
  SetPropA(hWnd, kObjectProp, &wnd);
  LONG_PTR pfnSuper =
      SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LayerWindowProc));
  SetPropA(hWnd, kSuperProp, reinterpret_cast<HANDLE>(pfnSuper));
}

bool OnOwnerThread(HWND hWnd) {
  // For an invalid handle the API returns 0, which is no thread's id, so the result is false.
  return GetWindowThreadProcessId(hWnd, nullptr) == GetCurrentThreadId();
}

}  // namespace win32_window

CWnd::~CWnd() {
  // An object that Subclass has not marked leaves the property alone, because it may belong to
  // another object on the same handle.
  if (m_bPermanent && m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
    RemovePropA(m_hWnd, kObjectProp);
  }
}

void CWnd::SetWindowText(LPCSTR lpszString) {
  if (m_hWnd != nullptr) ::SetWindowTextA(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  // Without room for the terminator the buffer is left untouched; otherwise it holds an empty
  // string even when there is no window.
  if (nMaxCount <= 0) return 0;
  lpszStringBuf[0] = '\0';
  return m_hWnd != nullptr ? ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount) : 0;
}

int CWnd::GetWindowTextLength() const {
  return m_hWnd != nullptr ? ::GetWindowTextLengthA(m_hWnd) : 0;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
  // The lambda works on this copy, so it uses the handle that OnWindowThread checked even if
  // m_hWnd is cleared meanwhile.
  HWND hWnd = m_hWnd;
  return OnWindowThread(hWnd, FALSE, [&] { return ::EnableWindow(hWnd, bEnable); });
}

BOOL CWnd::IsWindowEnabled() const {
  return m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd);
}
BOOL CWnd::IsWindowVisible() const {
  return m_hWnd != nullptr && ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
  HWND hWnd = m_hWnd;
  return OnWindowThread(hWnd, FALSE, [&] { return ::ShowWindow(hWnd, nCmdShow); });
}

BOOL CWnd::IsIconic() const {
  return m_hWnd != nullptr && ::IsIconic(m_hWnd);
}
BOOL CWnd::IsWindow() const {
  return m_hWnd != nullptr && ::IsWindow(m_hWnd);
}

DWORD CWnd::GetStyle() const {
  return m_hWnd != nullptr ? static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)) : 0;
}

int CWnd::GetDlgCtrlID() const {
  return m_hWnd != nullptr ? ::GetDlgCtrlID(m_hWnd) : 0;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
  HWND hWnd = m_hWnd;
  // No timer procedure is passed, so ticks arrive as WM_TIMER messages; the third parameter is
  // ignored.
  return OnWindowThread(hWnd, UINT_PTR{0},
                        [&] { return ::SetTimer(hWnd, nIDEvent, nElapse, nullptr); });
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
  HWND hWnd = m_hWnd;
  return OnWindowThread(hWnd, FALSE, [&] { return ::KillTimer(hWnd, nIDEvent); });
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
  HMENU hMenu = m_hWnd != nullptr ? ::GetSystemMenu(m_hWnd, bRevert) : nullptr;
  // With bRevert set the API resets the menu and returns null, so the caller gets no CMenu in that
  // case.
  if (hMenu == nullptr) return nullptr;
  // The window owns this one CMenu and reuses it, so callers must not delete it; the handle is
  // refreshed on each call.
  CMenu* pMenu = AfxWindowAccess::SystemMenu(*this);
  pMenu->m_hMenu = hMenu;
  return pMenu;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

void CWnd::GetClientRect(LPRECT lpRect) const {
  *lpRect = RECT{0, 0, 0, 0};
  if (m_hWnd != nullptr) ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
  *lpRect = RECT{0, 0, 0, 0};
  if (m_hWnd != nullptr) ::GetWindowRect(m_hWnd, lpRect);
}

// With the client origin at screen position (100, 50), {0, 0, 20, 10} becomes {100, 50, 120, 60}.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  MapRect(m_hWnd, nullptr, lpRect);
}
void CWnd::ScreenToClient(LPRECT lpRect) const {
  MapRect(nullptr, m_hWnd, lpRect);
}

// The API wants a size, not edges: {10, 20, 110, 70} gives position (10, 20), width 100 and height
// 50.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  if (m_hWnd == nullptr) return;
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
  // The API requires length to be set before the call.
  lpwndpl->length = sizeof(WINDOWPLACEMENT);
  return m_hWnd != nullptr ? ::GetWindowPlacement(m_hWnd, lpwndpl) : FALSE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
  return m_hWnd != nullptr ? ::SetWindowPlacement(m_hWnd, lpwndpl) : FALSE;
}

void CWnd::Invalidate(BOOL bErase) {
  if (m_hWnd != nullptr) ::InvalidateRect(m_hWnd, nullptr, bErase);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hWnd != nullptr ? ::SendMessageA(m_hWnd, message, wParam, lParam) : 0;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_hWnd != nullptr ? ::PostMessageA(m_hWnd, message, wParam, lParam) : FALSE;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  HWND hWnd = m_hWnd;
  if (lpszCaption == nullptr && AfxGetApp() != nullptr) lpszCaption = AfxGetApp()->m_pszAppName;
  return OnWindowThread(hWnd, 0, [&] { return ::MessageBoxA(hWnd, lpszText, lpszCaption, nType); });
}

BOOL CWnd::CallOnWindowThread(const std::function<void()>& fnCall) {
  // The lambda returns TRUE so that a completed call differs from the FALSE fallback.
  return OnWindowThread(m_hWnd, FALSE, [&] {
    fnCall();
    return TRUE;
  });
}

BOOL CWnd::WaitWithMessages(const std::function<bool()>& fnDone, DWORD dwTimeoutMs) {
  const ULONGLONG nStart = GetTickCount64();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The quit message was taken off the queue, so it is posted again for the outer message
        // loop to end as well.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return fnDone() ? TRUE : FALSE;
      }
      HWND hActive = GetActiveWindow();
      // IsDialogMessageA handles keyboard navigation such as Tab; a message it has processed must
      // not be dispatched again.
      if (hActive == nullptr || !IsDialogMessageA(hActive, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      if (fnDone()) return TRUE;
    }
    if (fnDone()) return TRUE;
    ULONGLONG nElapsed = GetTickCount64() - nStart;
    // Tested only once the queue is empty, so slow handlers can stretch the wait past the limit. A
    // timeout of 0 still drains the queue and checks fnDone before giving up.
    if (dwTimeoutMs != INFINITE && nElapsed >= dwTimeoutMs) return FALSE;
    // Wake for a message (sent ones are handled inside the wait), or now and
    // then for a condition that no message changes (a worker thread ending).
    DWORD dwSlice = 10;
    if (dwTimeoutMs != INFINITE) {
      // With a limit of 25 ms and 18 ms elapsed, the slice is min(10, 7) = 7 ms. The check above
      // keeps the subtraction from going below zero.
      dwSlice = static_cast<DWORD>(std::min<ULONGLONG>(dwSlice, dwTimeoutMs - nElapsed));
    }
    // MWMO_INPUTAVAILABLE also wakes the wait for input that was already seen but is still queued.
    MsgWaitForMultipleObjectsEx(0, nullptr, dwSlice, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC pfnSuper = SuperProc(m_hWnd);
  return pfnSuper != nullptr ? CallWindowProcA(pfnSuper, m_hWnd, message, wParam, lParam)
                             : ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  return hWnd != nullptr ? static_cast<CWnd*>(GetPropA(hWnd, kObjectProp)) : nullptr;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return m_hMenu != nullptr ? ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem) : FALSE;
}

int CMenu::GetMenuItemCount() const {
  return m_hMenu != nullptr ? ::GetMenuItemCount(m_hMenu) : -1;
}

HWND AfxBackendGetDlgItem(HWND hDlg, int nID) {
  return hDlg != nullptr ? ::GetDlgItem(hDlg, nID) : nullptr;
}

std::string AfxBackendClassName(HWND hWnd) {
  char szClass[64] = {};
  // A class name longer than 63 characters comes back cut to fit the buffer.
  if (hWnd == nullptr || GetClassNameA(hWnd, szClass, sizeof(szClass)) == 0) return std::string();
  return szClass;
}
