// Inside the headless window layer: the windows held in memory, the queue of
// calls from other threads, the clock and the records a test reads. Window
// data is touched only on the window thread; the queue has its own lock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/afxwin.h"
#include "tests/headless_window/headless.h"

// Reaches the private parts of the layer's classes for the implementation.
struct AfxWindowAccess {
  static void SetPermanent(CWnd& wnd, bool bPermanent) { wnd.m_bPermanent = bPermanent; }
  static void ReleaseWrappers(CWnd& wnd) { wnd.ReleaseWrappers(); }
  static CMenu* SystemMenu(const CWnd& wnd, bool bCreate) {
    if (!wnd.m_pSystemMenu && bCreate) wnd.m_pSystemMenu = std::make_unique<CMenu>();
    return wnd.m_pSystemMenu.get();
  }
  static void SetEnding(CDialogEx& dialog, bool bEnding, INT_PTR nResult) {
    dialog.m_bEnding = bEnding;
    dialog.m_nModalResult = nResult;
  }
  static INT_PTR ModalResult(const CDialogEx& dialog) { return dialog.m_nModalResult; }
};

namespace headless_impl {

constexpr const char* kDialogClass = "#32770";
constexpr const char* kFolderBrowserClass = "FolderBrowser";
// Pixels per dialog unit are base/4 across and base/8 down.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

struct Timer {
  UINT nElapse = 0;
  std::uint64_t nDue = 0;
};

struct Node {
  std::uintptr_t nHandle = 0;
  HWND hParent = nullptr;
  int nId = 0;
  std::string strClass;
  DWORD dwStyle = 0;
  DWORD dwExStyle = 0;
  std::string strText;
  bool bEnabled = true;
  bool bVisible = true;
  int nCheck = BST_UNCHECKED;
  RECT rect{0, 0, 0, 0};     // pixels, in the parent's client area
  RECT dluRect{0, 0, 0, 0};  // the template's dialog units
  std::vector<std::string> items;
  std::vector<bool> selected;
  int nCurSel = -1;
  std::vector<HWND> children;
  CWnd* pWnd = nullptr;  // the object that receives the messages (dialogs)
  UINT nTemplate = 0;
  bool bModal = false;
  std::map<UINT_PTR, Timer> timers;
  std::vector<headless::MenuItemRecord> systemMenu;
  HICON hIconBig = nullptr;
  HICON hIconSmall = nullptr;
  bool bIconic = false;
};

struct Task {
  std::function<void()> fnCall;
  bool bDone = false;
  bool bCancelled = false;
};

struct ThreadRecord {
  std::thread thread;
  CWinThread object;
  bool bDone = false;
};

class State {
 public:
  State() = default;
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // Queue and thread bookkeeping, under m_lock.
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<std::shared_ptr<Task>> m_queue;
  std::thread::id m_uiThread;
  bool m_bHasUiThread = false;
  std::vector<headless::MessageBoxRecord> m_messageBoxes;
  int m_nAnswer = IDOK;
  std::vector<std::unique_ptr<ThreadRecord>> m_threads;
  bool m_bFailNextThread = false;
  std::string m_strClipboard;

  // Window data, on the window thread only.
  std::map<std::uintptr_t, std::unique_ptr<Node>> m_nodes;
  std::uintptr_t m_nNextHandle = 0x1000;
  std::uint64_t m_nNow = 0;
  int m_nDispatchDepth = 0;
  std::vector<HWND> m_endedDialogs;
  std::function<void(CDialogEx&)> m_fnModalHandler;
  std::vector<UINT> m_modalShown;
  std::function<INT_PTR(OPENFILENAMEA&)> m_fnFileDialog;
  std::function<bool(const headless::FolderBrowserView&, std::string&)> m_fnFolderBrowser;
  std::vector<headless::PaintRecord> m_paints;
  std::map<std::uintptr_t, UINT> m_liveBitmaps;  // handle -> resource id
  std::uintptr_t m_nNextBitmap = 0x90000;
};

State& GetState();

bool IsUiThread();
// Makes the calling thread the window thread if there is none yet.
void ClaimUiThread();
// Runs the call on the window thread (at once when already there); false when
// it was dropped by Reset.
bool RunOnUiThread(const std::function<void()>& fnCall);
// Runs queued calls until fnDone or the time-out; the window thread only.
bool Pump(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout);
// Runs the calls queued at this moment; returns how many ran.
int RunQueuedCalls();
// Destroys the test-driven dialogs that ended, when no message is in progress.
void FinishEndedDialogs();

Node* FindNode(HWND hWnd);
HWND HandleOf(const Node& node);
Node& NewNode(HWND hParent);
// Sends WM_DESTROY, removes the window and its children, detaches its object.
void DestroyNode(HWND hWnd);

// Delivers a message on the window thread.
LRESULT Dispatch(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// What a control or a dialog does with a message nobody handled.
LRESULT DefaultProc(Node& node, UINT message, WPARAM wParam, LPARAM lParam);
// Tells the parent of a control about an event (WM_COMMAND with the code).
void NotifyParent(Node& node, UINT nCode);

// Runs fnCall on the window thread and returns its result; fallback when the
// call was dropped.
template <class R, class F>
R OnUiThread(R fallback, F fnCall) {
  R result = fallback;
  if (!RunOnUiThread([&] { result = fnCall(); })) return fallback;
  return result;
}

}  // namespace headless_impl
