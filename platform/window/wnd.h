// CWnd: one window of the layer (a dialog or one of its controls) addressed by
// its handle, with the operations the application's dialogs use: texts,
// enabled state, child controls by id, timers, the system menu, messages,
// and calls that other threads make on the window's own thread.
//
// Every operation may be called from any thread: one made on a thread that
// does not own the window travels to the window's thread and returns when that
// thread has handled it, as a sent window message does.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/window/message_map.h"
#include "platform/window/win_types.h"

// Message that carries a call to the window's thread (see CallOnWindowThread).
constexpr UINT WM_AFX_CALL = WM_APP + 0x3A0;

class CMenu {
 public:
  HMENU m_hMenu = nullptr;
  // Appends an item (MF_STRING with a command id and text, or MF_SEPARATOR).
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  int GetMenuItemCount() const;
};

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }

  // Attaches this object to an existing window (no ownership); Detach undoes it.
  BOOL Attach(HWND hWnd);
  HWND Detach();

  // Texts. GetWindowText copies at most nMaxCount - 1 characters and a
  // terminating zero and returns the number of characters copied.
  void SetWindowText(LPCSTR lpszString);
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
  int GetWindowTextLength() const;

  // State. EnableWindow returns nonzero when the window was disabled before.
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsWindowVisible() const;
  BOOL ShowWindow(int nCmdShow);
  BOOL IsIconic() const;
  // True while the handle names a live window.
  BOOL IsWindow() const;
  DWORD GetStyle() const;
  int GetDlgCtrlID() const;

  // Child controls. GetDlgItem returns a wrapper of the control's kind (CEdit,
  // CButton, CListBox, CComboBox, or CWnd for statics), owned by this object
  // and valid while the window exists; null when there is no such control.
  CWnd* GetDlgItem(int nID) const;
  void SetDlgItemText(int nID, LPCSTR lpszString);
  UINT GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
  UINT IsDlgButtonChecked(int nIDButton) const;
  void CheckDlgButton(int nIDButton, UINT nCheck);

  // Timers: WM_TIMER with the id every nElapse milliseconds until killed.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
  BOOL KillTimer(UINT_PTR nIDEvent);

  CMenu* GetSystemMenu(BOOL bRevert);
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);

  // Geometry in pixels: the client area, the window in screen coordinates,
  // and moving a child within its parent's client area.
  void GetClientRect(LPRECT lpRect) const;
  void GetWindowRect(LPRECT lpRect) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPRECT lpRect) const;
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  // The normal position of a child is in its parent's client area.
  BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
  void Invalidate(BOOL bErase = TRUE);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // A message box owned by this window, shown on the window's thread.
  int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

  // Runs fnCall on the window's thread and returns when it has run there.
  // Returns FALSE (without running it) when the window no longer exists.
  BOOL CallOnWindowThread(const std::function<void()>& fnCall);

  // On the window's thread: keeps window messages (and calls from other
  // threads) flowing until fnDone returns true or dwTimeoutMs milliseconds have
  // passed (INFINITE: no limit). Returns TRUE when fnDone became true.
  BOOL WaitWithMessages(const std::function<bool()>& fnDone, DWORD dwTimeoutMs = INFINITE);

  // Entry of every message: the message map, then default processing.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // The window object attached to a handle, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

  // Default processing of the message being handled.
  LRESULT Default();
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Handlers whose base behaviour is the default processing.
  void OnTimer(UINT_PTR nIDEvent);
  void OnDestroy();
  void OnClose();
  void OnPaint();
  void OnSysCommand(UINT nID, LPARAM lParam);
  HCURSOR OnQueryDragIcon();
  void OnSizing(UINT fwSide, LPRECT pRect);
  void OnSize(UINT nType, int cx, int cy);

  // The window is gone: called once, after its last message.
  virtual void OnFinalRelease();

 private:
  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  friend struct AfxWindowAccess;

  CWnd* WrapperFor(HWND hWnd) const;
  void ReleaseWrappers();

  const CurrentMessage* m_pCurrentMessage = nullptr;
  mutable std::mutex m_wrapperLock;
  mutable std::map<HWND, std::unique_ptr<CWnd>> m_mapWrappers;
  mutable std::unique_ptr<CMenu> m_pSystemMenu;
  bool m_bPermanent = false;  // attached as the handle's own object
};
