// The headless layer's state: the window thread, the queue of calls from
// other threads and its pump, and the table of windows by handle.
#include "tests/headless_window/headless_state.h"

namespace headless_impl {

// At exit, threads still running are let go; finished ones are joined.
State::~State() {
  // A std::thread that is destroyed while still joinable ends the program, so each record must be
  // joined or detached before the list goes away.
  for (auto& pRecord : m_threads) {
    if (pRecord->bDone) {
      pRecord->thread.join();
    } else {
      pRecord->thread.detach();
    }
  }
}

// The state is built on the first call, and C++ makes that construction safe when several threads
// arrive together.
State& GetState() {
  static State state;
  return state;
}

// Also true while no thread has claimed the role, so calls made before that run directly on their
// caller.
bool IsUiThread() {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  return !state.m_bHasUiThread || state.m_uiThread == std::this_thread::get_id();
}

void ClaimUiThread() {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  if (!state.m_bHasUiThread) {
    state.m_bHasUiThread = true;
    state.m_uiThread = std::this_thread::get_id();
  }
}

bool RunOnUiThread(const std::function<void()>& fnCall) {
  // The window thread must not queue and wait for itself, since nobody would be left to pump the
  // call.
  if (IsUiThread()) {
    fnCall();
    return true;
  }
  State& state = GetState();
  auto pTask = std::make_shared<Task>();
  pTask->fnCall = fnCall;
  std::unique_lock<std::mutex> lock(state.m_lock);
  state.m_queue.push_back(pTask);
  state.m_changed.notify_all();
  // The caller stays blocked until the call ran or Reset cancelled it, so fnCall may capture the
  // caller's locals by reference.
  state.m_changed.wait(lock, [&] { return pTask->bDone || pTask->bCancelled; });
  return pTask->bDone;
}

namespace {

// Takes the next queued call, or null.
std::shared_ptr<Task> TakeTask() {
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  if (state.m_queue.empty()) return nullptr;
  std::shared_ptr<Task> pTask = state.m_queue.front();
  state.m_queue.pop_front();
  return pTask;
}

void RunTask(const std::shared_ptr<Task>& pTask) {
  // The call runs without m_lock, because it may itself queue calls or read locked state.
  pTask->fnCall();
  State& state = GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  pTask->bDone = true;
  state.m_changed.notify_all();
}

}  // namespace

int RunQueuedCalls() {
  size_t nQueued = 0;
  {
    State& state = GetState();
    std::lock_guard<std::mutex> lock(state.m_lock);
    // The count is fixed up front, so calls queued by these calls wait for the next round: with
    // two queued and the first posting a third, two run and one stays.
    nQueued = state.m_queue.size();
  }
  int nCount = 0;
  for (; static_cast<size_t>(nCount) < nQueued; ++nCount) {
    std::shared_ptr<Task> pTask = TakeTask();
    // A call that pumps by itself may already have emptied the queue.
    if (!pTask) break;
    RunTask(pTask);
    FinishEndedDialogs();
  }
  FinishEndedDialogs();
  return nCount;
}

// The deadline is checked only once the queue is empty, so even a time-out of 0 runs what is
// queued. fnDone is tested after each call and without m_lock held, so it may take the lock
// itself.
bool Pump(const std::function<bool()>& fnDone, std::chrono::milliseconds timeout) {
  State& state = GetState();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    while (std::shared_ptr<Task> pTask = TakeTask()) {
      RunTask(pTask);
      FinishEndedDialogs();
      if (fnDone()) return true;
    }
    FinishEndedDialogs();
    if (fnDone()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Wake for a new call, or now and then for a condition that no call
    // changes (a worker thread ending).
    std::unique_lock<std::mutex> lock(state.m_lock);
    state.m_changed.wait_until(
        lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)),
        [&] { return !state.m_queue.empty(); });
  }
}

void FinishEndedDialogs() {
  State& state = GetState();
  // Callers further up the stack may still be using the dialog's node, so destruction waits until
  // the outermost Dispatch has returned.
  if (state.m_nDispatchDepth > 0) return;
  while (!state.m_endedDialogs.empty()) {
    HWND hDialog = state.m_endedDialogs.front();
    state.m_endedDialogs.erase(state.m_endedDialogs.begin());
    DestroyNode(hDialog);
  }
}

Node* FindNode(HWND hWnd) {
  State& state = GetState();
  auto it = state.m_nodes.find(reinterpret_cast<std::uintptr_t>(hWnd));
  return it != state.m_nodes.end() ? it->second.get() : nullptr;
}

HWND HandleOf(const Node& node) {
  return reinterpret_cast<HWND>(node.nHandle);
}

// Handles go up by 4 (0x1000, 0x1004, ...) and Reset does not rewind them, so a stale handle finds
// no node instead of a newer window.
Node& NewNode(HWND hParent) {
  State& state = GetState();
  auto pNode = std::make_unique<Node>();
  pNode->nHandle = state.m_nNextHandle;
  state.m_nNextHandle += 4;
  pNode->hParent = hParent;
  Node& node = *pNode;
  state.m_nodes.emplace(node.nHandle, std::move(pNode));
  if (Node* pParent = FindNode(hParent)) pParent->children.push_back(HandleOf(node));
  return node;
}

void DestroyNode(HWND hWnd) {
  Node* pNode = FindNode(hWnd);
  if (pNode == nullptr) return;
  Dispatch(hWnd, WM_DESTROY, 0, 0);
  // The WM_DESTROY handler may have destroyed the window already, so the node is looked up again.
  pNode = FindNode(hWnd);
  if (pNode == nullptr) return;
  // Each child removes itself from its parent's list, so the loop needs a copy.
  std::vector<HWND> children = pNode->children;
  for (HWND hChild : children) DestroyNode(hChild);
  State& state = GetState();
  CWnd* pWnd = pNode->pWnd;
  if (Node* pParent = FindNode(pNode->hParent)) {
    std::erase(pParent->children, hWnd);
  }
  std::erase(state.m_endedDialogs, hWnd);
  state.m_nodes.erase(reinterpret_cast<std::uintptr_t>(hWnd));
  if (pWnd != nullptr) {
    AfxWindowAccess::ReleaseWrappers(*pWnd);
    AfxWindowAccess::SetPermanent(*pWnd, false);
    pWnd->m_hWnd = nullptr;
  }
}

// A node with an object goes through its WindowProc, any other straight to DefaultProc. The depth
// count holds back FinishEndedDialogs for as long as a handler is running.
LRESULT Dispatch(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Node* pNode = FindNode(hWnd);
  if (pNode == nullptr) return 0;
  State& state = GetState();
  ++state.m_nDispatchDepth;
  LRESULT lResult = pNode->pWnd != nullptr ? pNode->pWnd->WindowProc(message, wParam, lParam)
                                           : DefaultProc(*pNode, message, wParam, lParam);
  --state.m_nDispatchDepth;
  return lResult;
}

// The control id travels in the low word and the code in the high word: id 1001 (0x3E9) with
// LBN_SELCHANGE (1) gives 0x000103E9.
void NotifyParent(Node& node, UINT nCode) {
  HWND hParent = node.hParent;
  Dispatch(hParent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(node.nId), nCode),
           reinterpret_cast<LPARAM>(HandleOf(node)));
}

}  // namespace headless_impl
