// The test's side of the headless layer: resetting, pumping, user actions
// (clicks, typing, list selection), timers and the clock, and the records of
// message boxes, menus, threads, the clipboard and icons.
#include <algorithm>

#include "platform/window/afx_backend.h"
#include "tests/headless_window/headless_state.h"

using headless_impl::FindNode;
using headless_impl::GetState;
using headless_impl::Node;
using headless_impl::State;

namespace {

// Win32 raises a timer at most this often.
constexpr UINT kMinimumElapse = 10;

// Unlike DestroyNode, this sends no WM_DESTROY, so no handler runs during a reset. The objects
// live on with a null handle, and their destructors then skip the node lookup.
void DetachAllWindows() {
  State& state = GetState();
  for (auto& entry : state.m_nodes) {
    if (CWnd* pWnd = entry.second->pWnd) {
      AfxWindowAccess::ReleaseWrappers(*pWnd);
      AfxWindowAccess::SetPermanent(*pWnd, false);
      pWnd->m_hWnd = nullptr;
    }
  }
  state.m_nodes.clear();
  state.m_endedDialogs.clear();
}

// Threads blocked in RunOnUiThread wake and return false. Each still shares ownership of its task,
// so clearing the queue does not free the flag it is about to read.
void CancelQueuedCalls() {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  for (auto& pTask : state.m_queue) pTask->bCancelled = true;
  state.m_queue.clear();
  state.m_changed.notify_all();
}

// Joins the threads that have returned; the others are left to run on.
void ReleaseThreads(bool bDetachRunning) {
  State& state = GetState();
  std::vector<std::unique_ptr<headless_impl::ThreadRecord>> finished;
  {
    // Records are only moved out under the lock; joining happens after it is released, so m_lock
    // is never held while waiting for a thread to end.
    std::lock_guard<std::mutex> lock(state.m_lock);
    auto it = state.m_threads.begin();
    while (it != state.m_threads.end()) {
      if ((*it)->bDone || bDetachRunning) {
        finished.push_back(std::move(*it));
        it = state.m_threads.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& pRecord : finished) {
    if (pRecord->bDone) {
      pRecord->thread.join();
    } else {
      pRecord->thread.detach();
    }
  }
}

// Null when the dialog is closed or has no such control; Usable turns that into a refusal.
Node* Control(const CWnd& dialog, int nID) {
  return FindNode(AfxBackendGetDlgItem(dialog.m_hWnd, nID));
}

// Decides whether a user could act on the control. A disabled parent blocks it too, but the
// parent's visibility is not considered.
bool Usable(const Node* pNode) {
  if (pNode == nullptr || !pNode->bEnabled || !pNode->bVisible) return false;
  const Node* pParent = FindNode(pNode->hParent);
  return pParent == nullptr || pParent->bEnabled;
}

// An interval of 3 armed at time 100 is due at 110, one of 50 at 150. Without the minimum, an
// interval of 0 would stay due at the same moment and AdvanceTime would never finish.
void Rearm(headless_impl::Timer& timer, std::uint64_t nFrom) {
  timer.nDue = nFrom + std::max(timer.nElapse, kMinimumElapse);
}

}  // namespace

namespace headless {

void Reset() {
  // Queued calls are cancelled first, so threads waiting on them are released. The lock is taken
  // only after the three helpers, because the first two lock m_lock themselves and it is not
  // recursive.
  CancelQueuedCalls();
  ReleaseThreads(true);
  DetachAllWindows();
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  // The thread that calls Reset becomes the window thread, replacing an earlier one.
  state.m_uiThread = std::this_thread::get_id();
  state.m_bHasUiThread = true;
  state.m_messageBoxes.clear();
  state.m_nAnswer = IDOK;
  state.m_bFailNextThread = false;
  state.m_strClipboard.clear();
  state.m_nNow = 0;
  // A depth left above zero would keep FinishEndedDialogs from destroying anything.
  state.m_nDispatchDepth = 0;
  state.m_fnModalHandler = nullptr;
  state.m_modalShown.clear();
  state.m_fnFileDialog = nullptr;
  state.m_fnFolderBrowser = nullptr;
  state.m_paints.clear();
  state.m_liveBitmaps.clear();
}

bool PumpUntil(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout) {
  return headless_impl::Pump(fnDone, timeout);
}

int PumpPending() {
  return headless_impl::RunQueuedCalls();
}

int PendingCallCount() {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  return static_cast<int>(state.m_queue.size());
}

void SetModalHandler(std::function<void(CDialogEx&)> fnHandler) {
  GetState().m_fnModalHandler = std::move(fnHandler);
}

std::vector<UINT> ModalDialogsShown() {
  return GetState().m_modalShown;
}

bool Click(CWnd& dialog, int nID) {
  Node* pNode = Control(dialog, nID);
  if (!Usable(pNode) || pNode->strClass != "Button") return false;
  headless_impl::Dispatch(headless_impl::HandleOf(*pNode), BM_CLICK, 0, 0);
  // The click's handler may have ended the dialog. When Click is itself called from inside a
  // handler, the destruction is put off until that handler's Dispatch has returned.
  headless_impl::FinishEndedDialogs();
  return true;
}

bool TypeText(CWnd& dialog, int nID, const char* pszText) {
  Node* pNode = Control(dialog, nID);
  if (!Usable(pNode) || (pNode->dwStyle & ES_READONLY) != 0) return false;
  if (pNode->strClass != "Edit" && pNode->strClass != "ComboBox") return false;
  HWND hControl = headless_impl::HandleOf(*pNode);
  headless_impl::Dispatch(hControl, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pszText));
  // Handling WM_SETTEXT may have destroyed the control, so it is looked up again by handle instead
  // of reusing pNode.
  if (Node* pCombo = FindNode(hControl); pCombo != nullptr && pCombo->strClass == "ComboBox") {
    headless_impl::NotifyParent(*pCombo, CBN_EDITCHANGE);
  }
  headless_impl::FinishEndedDialogs();
  return true;
}

bool SelectListItems(CWnd& dialog, int nID, const std::vector<int>& indexes) {
  Node* pNode = Control(dialog, nID);
  if (!Usable(pNode) || pNode->strClass != "ListBox") return false;
  // All indexes are checked before anything changes, so one bad index leaves the old selection
  // intact.
  for (int nIndex : indexes) {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= pNode->items.size()) return false;
  }
  std::fill(pNode->selected.begin(), pNode->selected.end(), false);
  for (int nIndex : indexes) pNode->selected[static_cast<size_t>(nIndex)] = true;
  // The last index given becomes the current one: {2, 0} selects both items and makes 0 current,
  // while an empty list clears the selection and gives -1.
  pNode->nCurSel = indexes.empty() ? -1 : indexes.back();
  if ((pNode->dwStyle & LBS_NOTIFY) != 0) headless_impl::NotifyParent(*pNode, LBN_SELCHANGE);
  headless_impl::FinishEndedDialogs();
  return true;
}

bool IsTimerSet(const CWnd& wnd, UINT_PTR nIDEvent) {
  const Node* pNode = FindNode(wnd.m_hWnd);
  return pNode != nullptr && pNode->timers.count(nIDEvent) > 0;
}

// Fires the timer whether or not it is due and leaves the clock alone.
bool FireTimer(CWnd& wnd, UINT_PTR nIDEvent) {
  Node* pNode = FindNode(wnd.m_hWnd);
  if (pNode == nullptr) return false;
  auto it = pNode->timers.find(nIDEvent);
  if (it == pNode->timers.end()) return false;
  // Rearming comes before the message, because the handler may kill the timer and so invalidate
  // the iterator.
  Rearm(it->second, GetState().m_nNow);
  headless_impl::Dispatch(wnd.m_hWnd, WM_TIMER, nIDEvent, 0);
  headless_impl::FinishEndedDialogs();
  return true;
}

// Fires due timers one by one in time order. From 0, advancing 100 with a 40 ms timer fires at 40
// and 80, leaves it due at 120 and ends the clock at 100. The search restarts each round, because
// a handler may set or kill timers or destroy windows.
void AdvanceTime(std::chrono::milliseconds elapsed) {
  State& state = GetState();
  const std::uint64_t nTarget = state.m_nNow + static_cast<std::uint64_t>(elapsed.count());
  for (;;) {
    Node* pDue = nullptr;
    UINT_PTR nDueId = 0;
    // Starting one past the target lets the strict comparison accept a timer due exactly at the
    // target. On a tie the lower handle wins, then the lower timer id, as both maps are sorted.
    std::uint64_t nDue = nTarget + 1;
    for (auto& entry : state.m_nodes) {
      for (auto& timer : entry.second->timers) {
        if (timer.second.nDue < nDue) {
          pDue = entry.second.get();
          nDueId = timer.first;
          nDue = timer.second.nDue;
        }
      }
    }
    if (pDue == nullptr) break;
    // The handler sees the clock at its own due time, so a timer it sets counts from there and not
    // from the target.
    state.m_nNow = nDue;
    Rearm(pDue->timers[nDueId], nDue);
    headless_impl::Dispatch(headless_impl::HandleOf(*pDue), WM_TIMER, nDueId, 0);
    headless_impl::FinishEndedDialogs();
  }
  state.m_nNow = nTarget;
}

std::vector<MessageBoxRecord> MessageBoxes() {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  return state.m_messageBoxes;
}

void SetMessageBoxAnswer(int nAnswer) {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  state.m_nAnswer = nAnswer;
}

std::vector<MenuItemRecord> SystemMenuItems(const CWnd& wnd) {
  const Node* pNode = FindNode(wnd.m_hWnd);
  return pNode != nullptr ? pNode->systemMenu : std::vector<MenuItemRecord>();
}

void FailNextThreadStart() {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  state.m_bFailNextThread = true;
}

// Workers may be blocked in RunOnUiThread, so the wait has to pump their calls; simply joining
// them here would deadlock.
bool WaitForThreads(std::chrono::milliseconds timeout) {
  State& state = GetState();
  auto fnAllDone = [&] {
    std::lock_guard<std::mutex> lock(state.m_lock);
    // With no threads recorded this is true at once.
    return std::all_of(state.m_threads.begin(), state.m_threads.end(),
                       [](const auto& pRecord) { return pRecord->bDone; });
  };
  bool bDone = headless_impl::Pump(fnAllDone, timeout);
  // Finished threads are joined even after a time-out, and running ones stay listed for a later
  // wait.
  ReleaseThreads(false);
  return bDone;
}

std::string ClipboardText() {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  return state.m_strClipboard;
}

HICON WindowIcon(const CWnd& wnd, int nType) {
  const Node* pNode = FindNode(wnd.m_hWnd);
  if (pNode == nullptr) return nullptr;
  // Any type other than ICON_BIG gets the small icon.
  return nType == ICON_BIG ? pNode->hIconBig : pNode->hIconSmall;
}

}  // namespace headless
