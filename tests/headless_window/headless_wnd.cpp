// CWnd and CMenu on the headless layer: every operation runs on the window
// thread (calls from other threads wait for it) and works on the window
// held in memory.
#include <algorithm>

#include "platform/window/afx_backend.h"
#include "tests/headless_window/headless_state.h"
#include "tests/headless_window/resource_script.h"

using headless_impl::FindNode;
using headless_impl::Node;
using headless_impl::OnUiThread;

namespace {

// Runs fnCall with the window's node on the window thread; fallback when the
// window is gone.
template <class R, class F>
R WithNode(HWND hWnd, R fallback, F fnCall) {
  // The lookup happens on the window thread, after any wait in the queue, so a window destroyed in
  // the meantime yields the fallback. R comes from the fallback's type, which is why callers write
  // DWORD{0} or UINT_PTR{0}.
  return OnUiThread(fallback, [&]() -> R {
    Node* pNode = FindNode(hWnd);
    return pNode != nullptr ? fnCall(*pNode) : fallback;
  });
}

// A window's top-left corner in screen coordinates (dialogs sit at 0, 0).
POINT ScreenOrigin(const Node& node) {
  // Each rectangle is relative to its parent, so the corners are added up the chain: a control at
  // (10, 20) in a dialog at (100, 50) starts at (110, 70). No caption or border is counted.
  POINT origin{node.rect.left, node.rect.top};
  if (const Node* pParent = FindNode(node.hParent)) {
    POINT parentOrigin = ScreenOrigin(*pParent);
    origin.x += parentOrigin.x;
    origin.y += parentOrigin.y;
  }
  return origin;
}

void Offset(LPRECT lpRect, LONG dx, LONG dy) {
  lpRect->left += dx;
  lpRect->right += dx;
  lpRect->top += dy;
  lpRect->bottom += dy;
}

}  // namespace

CWnd::~CWnd() {
  // The node may outlive the object, so its pointer is cleared and later messages go to
  // DefaultProc. DestroyNode and Reset clear both conditions, so an object they detached skips
  // this.
  if (m_bPermanent && m_hWnd != nullptr) {
    HWND hWnd = m_hWnd;
    headless_impl::RunOnUiThread([&] {
      if (Node* pNode = FindNode(hWnd)) pNode->pWnd = nullptr;
    });
  }
}

void CWnd::SetWindowText(LPCSTR lpszString) {
  // Text is set by message, so a window with an object sees it in its WindowProc.
  SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString));
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
  if (nMaxCount <= 0) return 0;
  // The buffer is terminated first, so it holds an empty string even when the window is gone and
  // the message returns 0.
  lpszStringBuf[0] = '\0';
  return static_cast<int>(SendMessage(WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                      reinterpret_cast<LPARAM>(lpszStringBuf)));
}

int CWnd::GetWindowTextLength() const {
  return static_cast<int>(SendMessage(WM_GETTEXTLENGTH));
}

// Returns whether the window was disabled before, not whether the call succeeded. The flag and
// WS_DISABLED change together, as GetStyle reports the style and IsWindowEnabled the flag.
BOOL CWnd::EnableWindow(BOOL bEnable) {
  return WithNode(m_hWnd, FALSE, [&](Node& node) {
    BOOL bWasDisabled = node.bEnabled ? FALSE : TRUE;
    node.bEnabled = bEnable != FALSE;
    node.dwStyle = node.bEnabled ? (node.dwStyle & ~static_cast<DWORD>(WS_DISABLED))
                                 : (node.dwStyle | WS_DISABLED);
    return bWasDisabled;
  });
}

BOOL CWnd::IsWindowEnabled() const {
  return WithNode(m_hWnd, FALSE, [](Node& node) { return node.bEnabled ? TRUE : FALSE; });
}

BOOL CWnd::IsWindowVisible() const {
  return WithNode(m_hWnd, FALSE, [](Node& node) { return node.bVisible ? TRUE : FALSE; });
}

BOOL CWnd::ShowWindow(int nCmdShow) {
  return WithNode(m_hWnd, FALSE, [&](Node& node) {
    BOOL bWasVisible = node.bVisible ? TRUE : FALSE;
    // Every command except SW_HIDE just makes the window visible; the iconic flag is left as it
    // is.
    node.bVisible = nCmdShow != SW_HIDE;
    return bWasVisible;
  });
}

BOOL CWnd::IsIconic() const {
  return WithNode(m_hWnd, FALSE, [](Node& node) { return node.bIconic ? TRUE : FALSE; });
}

BOOL CWnd::IsWindow() const {
  return WithNode(m_hWnd, FALSE, [](Node&) { return TRUE; });
}

DWORD CWnd::GetStyle() const {
  return WithNode(m_hWnd, DWORD{0}, [](Node& node) { return node.dwStyle; });
}

int CWnd::GetDlgCtrlID() const {
  return WithNode(m_hWnd, 0, [](Node& node) { return node.nId; });
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
  return WithNode(m_hWnd, UINT_PTR{0}, [&](Node& node) {
    // Setting an id that already exists replaces that timer and restarts it. The due time is on
    // the simulated clock: at 100, an interval of 250 is due at 350, however much real time
    // passes.
    node.timers[nIDEvent] = {nElapse, headless_impl::GetState().m_nNow + nElapse};
    return nIDEvent;
  });
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
  return WithNode(m_hWnd, FALSE,
                  [&](Node& node) { return node.timers.erase(nIDEvent) > 0 ? TRUE : FALSE; });
}

CMenu* CWnd::GetSystemMenu(BOOL) {
  bool bHasMenu = WithNode(m_hWnd, false, [](Node& node) {
    return node.strClass == headless_impl::kDialogClass && (node.dwStyle & WS_SYSMENU) != 0;
  });
  if (!bHasMenu) return nullptr;
  // The menu object is created on first use and kept by this window object, so later calls return
  // the same pointer.
  CMenu* pMenu = AfxWindowAccess::SystemMenu(*this, true);
  // The menu handle is the window's own handle: the items are stored in the node, and CMenu finds
  // them through it.
  pMenu->m_hMenu = reinterpret_cast<HMENU>(m_hWnd);
  return pMenu;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

// The size is kept and the corner moved to zero: a window at {10, 20, 110, 70} gives {0, 0, 100,
// 50}. A missing window gives an empty rectangle.
void CWnd::GetClientRect(LPRECT lpRect) const {
  *lpRect = WithNode(m_hWnd, RECT{0, 0, 0, 0}, [](Node& node) {
    return RECT{0, 0, node.rect.right - node.rect.left, node.rect.bottom - node.rect.top};
  });
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
  *lpRect = WithNode(m_hWnd, RECT{0, 0, 0, 0}, [](Node& node) {
    RECT rect = node.rect;
    // The node's rectangle is relative to the parent, so only the parent's origin is added; the
    // window's own corner is already in it.
    if (const Node* pParent = FindNode(node.hParent)) {
      POINT origin = ScreenOrigin(*pParent);
      Offset(&rect, origin.x, origin.y);
    }
    return rect;
  });
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
  // When the window is gone the origin is (0, 0) and the rectangle comes back unchanged.
  POINT origin = WithNode(m_hWnd, POINT{0, 0}, [](Node& node) { return ScreenOrigin(node); });
  Offset(lpRect, origin.x, origin.y);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  POINT origin = WithNode(m_hWnd, POINT{0, 0}, [](Node& node) { return ScreenOrigin(node); });
  // The reverse of ClientToScreen: with the origin at (110, 70), a left edge of 115 becomes 5.
  Offset(lpRect, -origin.x, -origin.y);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL) {
  RECT rect = *lpRect;
  // The rectangle is stored as given, in the parent's coordinates, and no message is sent. The 0
  // is there only because WithNode needs a result type.
  WithNode(m_hWnd, 0, [&](Node& node) {
    node.rect = rect;
    return 0;
  });
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
  // When the window is gone the caller's structure is not touched and the result is FALSE.
  return WithNode(m_hWnd, FALSE, [&](Node& node) {
    *lpwndpl = WINDOWPLACEMENT{};
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    lpwndpl->showCmd = node.bIconic ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    lpwndpl->rcNormalPosition = node.rect;
    return TRUE;
  });
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
  // Only the normal position is used; showCmd and the other fields are ignored.
  RECT rect = lpwndpl->rcNormalPosition;
  return WithNode(m_hWnd, FALSE, [&](Node& node) {
    node.rect = rect;
    return TRUE;
  });
}

void CWnd::Invalidate(BOOL) {}

// Waits for the handler's result. From another thread the message joins the same queue as posted
// ones, so it runs after those queued earlier; 0 also means the window is gone or the call was
// dropped.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  HWND hWnd = m_hWnd;
  return OnUiThread(LRESULT{0},
                    [&] { return headless_impl::Dispatch(hWnd, message, wParam, lParam); });
}

// Posting queues the message and returns at once; it runs when the window
// thread pumps.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hWnd = m_hWnd;
  headless_impl::State& state = headless_impl::GetState();
  auto pTask = std::make_shared<headless_impl::Task>();
  // Everything is captured by value, because the sender has moved on by the time this runs. Data
  // that lParam points to must still exist then; a window destroyed meanwhile makes Dispatch do
  // nothing.
  pTask->fnCall = [=] { headless_impl::Dispatch(hWnd, message, wParam, lParam); };
  std::lock_guard<std::mutex> lock(state.m_lock);
  state.m_queue.push_back(pTask);
  state.m_changed.notify_all();
  return TRUE;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR, UINT nType) {
  return AfxMessageBox(lpszText, nType);
}

BOOL CWnd::CallOnWindowThread(const std::function<void()>& fnCall) {
  HWND hWnd = m_hWnd;
  return OnUiThread(FALSE, [&] {
    // The check and the call run in one step on the window thread, so no other queued call can
    // destroy the window between them. FALSE means fnCall did not run.
    if (FindNode(hWnd) == nullptr) return FALSE;
    fnCall();
    return TRUE;
  });
}

BOOL CWnd::WaitWithMessages(const std::function<bool()>& fnDone, DWORD dwTimeoutMs) {
  // INFINITE is turned into a year, a finite span that Pump can add to the clock.
  auto timeout = dwTimeoutMs == INFINITE ? std::chrono::milliseconds(std::chrono::hours(24 * 365))
                                         : std::chrono::milliseconds(dwTimeoutMs);
  // Queued calls run on the calling thread during the wait, so this belongs on the window thread.
  return headless_impl::Pump(fnDone, timeout) ? TRUE : FALSE;
}

// Where a WindowProc hands on what it did not handle. It goes to DefaultProc directly, since
// Dispatch would enter the same WindowProc again.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  Node* pNode = FindNode(m_hWnd);
  return pNode != nullptr ? headless_impl::DefaultProc(*pNode, message, wParam, lParam) : 0;
}

// Null for an unknown handle and also for a window that has no object attached.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  return WithNode(hWnd, static_cast<CWnd*>(nullptr), [](Node& node) { return node.pWnd; });
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  // The text is copied before any wait, and a null pointer becomes an empty string.
  std::string strText = lpszNewItem != nullptr ? lpszNewItem : "";
  return WithNode(reinterpret_cast<HWND>(m_hMenu), FALSE, [&](Node& node) {
    node.systemMenu.push_back({nFlags, nIDNewItem, strText});
    return TRUE;
  });
}

int CMenu::GetMenuItemCount() const {
  // -1 tells a missing window from a menu without items, which gives 0.
  return WithNode(reinterpret_cast<HWND>(m_hMenu), -1,
                  [](Node& node) { return static_cast<int>(node.systemMenu.size()); });
}

HWND AfxBackendGetDlgItem(HWND hDlg, int nID) {
  return WithNode(hDlg, static_cast<HWND>(nullptr), [&](Node& node) -> HWND {
    // Only direct children are searched, and when several share an id the first in the list wins.
    for (HWND hChild : node.children) {
      const Node* pChild = FindNode(hChild);
      if (pChild != nullptr && pChild->nId == nID) return hChild;
    }
    return nullptr;
  });
}

std::string AfxBackendClassName(HWND hWnd) {
  return WithNode(hWnd, std::string(), [](Node& node) { return node.strClass; });
}

// Reads the program's resources only, so no window has to exist. The items keep their resource
// order, and a template without data gives an empty list.
std::vector<AfxInitItem> AfxBackendDialogInitData(UINT nIDTemplate) {
  std::vector<AfxInitItem> items;
  const auto& initData = rcscript::ProgramResources().initData;
  auto it = initData.find(static_cast<int>(nIDTemplate));
  if (it == initData.end()) return items;
  for (const rcscript::InitItem& item : it->second) {
    items.push_back({item.nControlId, item.nMessage, item.strText});
  }
  return items;
}
