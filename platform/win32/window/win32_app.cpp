// The application object, common controls, message boxes, worker threads,
// resources and the clipboard over the Win32 API.
#include <process.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/window/win32_window.h"

namespace {

// Runs a window program on one application object, which enters itself in this shared pointer when
// constructed. AfxWinMain finds it there, so the object must exist before that call; it then
// initialises the object and runs its message loop until the program quits. Message boxes take
// their owner window and caption from the same object, while the thread, resource and clipboard
// functions work without it.
CWinApp* g_pApp = nullptr;

// The program file's name without folder and extension.
const char* ProgramName() {
  // Static because callers keep the pointer: AfxWinMain stores it in m_pszAppName. The initial
  // text stays when the path cannot be read.
  static char szName[MAX_PATH] = "Zentor";
  char szPath[MAX_PATH] = {};
  if (GetModuleFileNameA(nullptr, szPath, MAX_PATH) > 0) {
    const char* pszName = std::strrchr(szPath, '\\');
    pszName = pszName != nullptr ? pszName + 1 : szPath;
    std::snprintf(szName, sizeof(szName), "%s", pszName);
    // Cuts at the last dot only: "tool.v2.exe" gives "tool.v2".
    if (char* pszDot = std::strrchr(szName, '.')) *pszDot = '\0';
  }
  return szName;
}

struct ThreadStart {
  AFX_THREADPROC pfnThreadProc;
  LPVOID pParam;
  CWinThread* pThread;
};

unsigned __stdcall ThreadMain(void* pStart) {
  // The new thread owns the start block; it copies it and frees it before the thread procedure
  // runs, however long that takes.
  ThreadStart start = *static_cast<ThreadStart*>(pStart);
  delete static_cast<ThreadStart*>(pStart);
  UINT nResult = start.pfnThreadProc(start.pParam);
  // The flag is read only after the procedure has returned. While it is set, the object dies with
  // its thread, and the creator must not rely on the pointer; when it is cleared, the object is
  // left for others to delete.
  if (start.pThread->m_bAutoDelete) delete start.pThread;
  return nResult;
}

}  // namespace

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName) {
  g_pApp = this;
}

CWinApp::~CWinApp() {
  // A later application object may have taken the place; its entry must stay.
  if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::Run() {
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; "> 0" ends the loop on both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return ExitInstance();
}

int CWinApp::ExitInstance() {
  return 0;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
  return ::LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nIDResource));
}

CWinApp* AfxGetApp() {
  return g_pApp;
}

int AfxWinMain() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return -1;
  if (pApp->m_pszAppName == nullptr) pApp->m_pszAppName = ProgramName();
  // A failed start skips the message loop, but ExitInstance still runs and supplies the exit code.
  if (!pApp->InitInstance()) return pApp->ExitInstance();
  return pApp->Run();
}

BOOL AfxInitCommonControls(DWORD dwIccClasses) {
  INITCOMMONCONTROLSEX controls;
  controls.dwSize = sizeof(controls);
  controls.dwICC = dwIccClasses;
  return InitCommonControlsEx(&controls);
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
  CWinApp* pApp = AfxGetApp();
  CWnd* pMain = pApp != nullptr ? pApp->m_pMainWnd : nullptr;
  LPCSTR lpszCaption =
      pApp != nullptr && pApp->m_pszAppName != nullptr ? pApp->m_pszAppName : ProgramName();
  if (pMain != nullptr && pMain->IsWindow()) return pMain->MessageBox(lpszText, lpszCaption, nType);
  return ::MessageBoxA(nullptr, lpszText, lpszCaption, nType);
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority,
                           UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  auto* pThread = new CWinThread;
  auto* pStart = new ThreadStart{pfnThreadProc, pParam, pThread};
  unsigned nThreadId = 0;
  // Created suspended whatever the caller asked, so that the id and priority are set before the
  // thread can finish and delete pThread.
  uintptr_t hThread = _beginthreadex(lpSecurityAttrs, nStackSize, &ThreadMain, pStart,
                                     CREATE_SUSPENDED, &nThreadId);
  if (hThread == 0) {
    // No thread started, so ThreadMain will not free these two.
    delete pStart;
    delete pThread;
    return nullptr;
  }
  HANDLE hHandle = reinterpret_cast<HANDLE>(hThread);
  pThread->m_nThreadID = nThreadId;
  SetThreadPriority(hHandle, nPriority);
  // Once resumed, the thread may delete pThread at any moment, so the object is not touched after
  // this.
  if ((dwCreateFlags & CREATE_SUSPENDED) == 0) ResumeThread(hHandle);
  CloseHandle(hHandle);
  return pThread;
}

int AfxLoadString(UINT nID, LPSTR lpszBuf, int nMaxBuf) {
  if (nMaxBuf <= 0) return 0;
  // Leaves an empty string when the resource is not found.
  lpszBuf[0] = '\0';
  return LoadStringA(GetModuleHandleA(nullptr), nID, lpszBuf, nMaxBuf);
}

bool AfxLoadResourceData(UINT nID, std::vector<unsigned char>& bytes) {
  HMODULE hModule = GetModuleHandleA(nullptr);
  HRSRC hInfo = FindResourceA(hModule, MAKEINTRESOURCEA(nID), MAKEINTRESOURCEA(10));
  HGLOBAL hData = hInfo != nullptr ? LoadResource(hModule, hInfo) : nullptr;
  const unsigned char* pData =
      hData != nullptr ? static_cast<const unsigned char*>(LockResource(hData)) : nullptr;
  if (pData == nullptr) return false;
  // Copied out, since the resource's memory belongs to the module; on failure the caller's bytes
  // stay unchanged.
  bytes.assign(pData, pData + SizeofResource(hModule, hInfo));
  return true;
}

BOOL AfxSetClipboardText(CWnd* pWnd, LPCSTR lpszText) {
  size_t nSize = std::strlen(lpszText) + 1;
  // The clipboard requires movable memory, and CF_TEXT a closing zero, hence the extra byte in
  // nSize.
  HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE, nSize);
  if (hMemory == nullptr) return FALSE;
  void* pMemory = GlobalLock(hMemory);
  if (pMemory == nullptr) {
    GlobalFree(hMemory);
    return FALSE;
  }
  std::memcpy(pMemory, lpszText, nSize);
  GlobalUnlock(hMemory);
  if (!OpenClipboard(pWnd != nullptr ? pWnd->m_hWnd : nullptr)) {
    GlobalFree(hMemory);
    return FALSE;
  }
  EmptyClipboard();
  BOOL bDone = SetClipboardData(CF_TEXT, hMemory) != nullptr;
  // After a successful SetClipboardData the system owns the memory, and freeing it would destroy
  // the clipboard's content; only a refused block is still ours.
  if (!bDone) GlobalFree(hMemory);
  CloseClipboard();
  return bDone;
}
