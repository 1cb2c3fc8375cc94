// The application object, message boxes, worker threads, resources and the
// clipboard on the headless layer.
#include <cstring>

#include "tests/headless_window/headless_state.h"
#include "tests/headless_window/resource_script.h"

namespace {

// Holds the most recently constructed application object, or null when that object has been
// destroyed.
CWinApp* g_pApp = nullptr;

// Icons are known by their resource id; the handle only has to be distinct.
constexpr std::uintptr_t kIconHandleBase = 0x70000;

}  // namespace

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName) {
  g_pApp = this;
}

// An older object that dies after a newer one was constructed must not unregister the newer one,
// hence the comparison.
CWinApp::~CWinApp() {
  if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}
// There is no message loop here: the run ends at once with the exit code from ExitInstance.
int CWinApp::Run() {
  return ExitInstance();
}
int CWinApp::ExitInstance() {
  return 0;
}

// The handle is a plain number: id 128 gives 0x70000 + 0x80 = 0x70080. An id without an icon in
// the resource script gives null.
HICON CWinApp::LoadIcon(UINT nIDResource) const {
  const auto& icons = rcscript::ProgramResources().icons;
  if (icons.find(static_cast<int>(nIDResource)) == icons.end()) return nullptr;
  return reinterpret_cast<HICON>(kIconHandleBase + nIDResource);
}

CWinApp* AfxGetApp() {
  return g_pApp;
}

// When InitInstance returns false, Run is skipped but ExitInstance still supplies the exit code.
// Without an application object the result is -1.
int AfxWinMain() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return -1;
  if (!pApp->InitInstance()) return pApp->ExitInstance();
  return pApp->Run();
}

BOOL AfxInitCommonControls(DWORD) {
  return TRUE;
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
  headless::MessageBoxRecord record;
  record.strText = lpszText != nullptr ? lpszText : "";
  record.nType = nType;
  // This has to be asked before the hop below, because inside the lambda the code already runs for
  // the window thread and the caller's thread could no longer be told apart.
  record.bFromWindowThread = headless_impl::IsUiThread();
  return headless_impl::OnUiThread(IDCANCEL, [&] {
    headless_impl::State& state = headless_impl::GetState();
    std::lock_guard<std::mutex> lock(state.m_lock);
    state.m_messageBoxes.push_back(record);
    return state.m_nAnswer;
  });
}

// The record lives on the heap, so pRaw and the returned object stay valid while m_threads grows.
// The lock is held until the record is stored, so even a very short thread cannot report itself
// done earlier.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int, UINT, DWORD,
                           LPSECURITY_ATTRIBUTES) {
  headless_impl::State& state = headless_impl::GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  if (state.m_bFailNextThread) {
    state.m_bFailNextThread = false;
    return nullptr;
  }
  auto pRecord = std::make_unique<headless_impl::ThreadRecord>();
  headless_impl::ThreadRecord* pRaw = pRecord.get();
  pRaw->thread = std::thread([pfnThreadProc, pParam, pRaw] {
    pfnThreadProc(pParam);
    headless_impl::State& shared = headless_impl::GetState();
    // Taken only after the thread procedure has returned, since that procedure may itself make
    // calls that need m_lock.
    std::lock_guard<std::mutex> doneLock(shared.m_lock);
    pRaw->bDone = true;
    shared.m_changed.notify_all();
  });
  state.m_threads.push_back(std::move(pRecord));
  return &pRaw->object;
}

int AfxLoadString(UINT nID, LPSTR lpszBuf, int nMaxBuf) {
  if (nMaxBuf <= 0) return 0;
  lpszBuf[0] = '\0';
  const auto& strings = rcscript::ProgramResources().strings;
  auto it = strings.find(static_cast<int>(nID));
  if (it == strings.end()) return 0;
  // One byte is kept for the terminator: "Hello" with nMaxBuf 4 is cut to "Hel" and 3 is returned.
  size_t nCount = std::min(it->second.size(), static_cast<size_t>(nMaxBuf) - 1);
  std::memcpy(lpszBuf, it->second.data(), nCount);
  lpszBuf[nCount] = '\0';
  return static_cast<int>(nCount);
}

bool AfxLoadResourceData(UINT nID, std::vector<unsigned char>& bytes) {
  const auto& rcdata = rcscript::ProgramResources().rcdata;
  auto it = rcdata.find(static_cast<int>(nID));
  if (it == rcdata.end()) return false;
  const std::string& strFile = rcscript::ProgramResourceFile(it->second);
  // An empty file counts as a failure, and bytes keeps its old contents on every failing path.
  if (strFile.empty()) return false;
  bytes.assign(strFile.begin(), strFile.end());
  return true;
}

BOOL AfxSetClipboardText(CWnd*, LPCSTR lpszText) {
  headless_impl::State& state = headless_impl::GetState();
  std::lock_guard<std::mutex> lock(state.m_lock);
  state.m_strClipboard = lpszText != nullptr ? lpszText : "";
  return TRUE;
}
