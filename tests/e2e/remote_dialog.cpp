// Driving Zentor.exe's main window from another process.
#include "tests/e2e/remote_dialog.h"

#include "tests/e2e/wait_until.h"

namespace {

// Limit for each message that goes through Send. SendClick takes its own limit from the caller.
constexpr DWORD kSendTimeoutMs = 10000;

std::wstring Widen(const std::string& strText) {
  if (strText.empty()) return std::wstring();
  // The first call only measures. The length passed in leaves out the terminator, so nLength does
  // too, and the wstring adds its own behind the text for c_str().
  const int nLength =
      MultiByteToWideChar(CP_ACP, 0, strText.data(), static_cast<int>(strText.size()), nullptr, 0);
  std::wstring strWide(static_cast<size_t>(nLength), L'\0');
  MultiByteToWideChar(CP_ACP, 0, strText.data(), static_cast<int>(strText.size()), strWide.data(),
                      nLength);
  return strWide;
}

std::string Narrow(const wchar_t* pszWide) {
  // With -1 as the length the terminator is counted: "abc" gives 4, an empty text 1 and a failure
  // 0. The last two both become an empty string.
  const int nLength = WideCharToMultiByte(CP_ACP, 0, pszWide, -1, nullptr, 0, nullptr, nullptr);
  if (nLength <= 1) return std::string();
  std::string strText(static_cast<size_t>(nLength), '\0');
  WideCharToMultiByte(CP_ACP, 0, pszWide, -1, strText.data(), nLength, nullptr, nullptr);
  // Cuts off the converted terminator. Left in, it would count as a character and make every
  // comparison with a caption or list entry fail.
  strText.resize(static_cast<size_t>(nLength - 1));
  return strText;
}

// A message sent to the other process, with a time-out so that a hung
// program fails the test instead of holding it up.
LRESULT Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, bool* pbDone = nullptr) {
  // Receives the window's own answer, while the call's return value only says whether the message
  // was handled in time. A caller that passes no pbDone cannot tell a failure from an answer of 0.
  DWORD_PTR nResult = 0;
  const LRESULT nSent = SendMessageTimeoutW(hWnd, nMessage, wParam, lParam, SMTO_ABORTIFHUNG,
                                            kSendTimeoutMs, &nResult);
  if (pbDone != nullptr) *pbDone = nSent != 0;
  return static_cast<LRESULT>(nResult);
}

std::string WindowText(HWND hWnd) {
  if (hWnd == nullptr) return std::string();
  // The size sent along includes the terminator, so a text is cut after 2047 characters.
  std::vector<wchar_t> buffer(2048, L'\0');
  Send(hWnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.back() = L'\0';
  return Narrow(buffer.data());
}

std::string ClassName(HWND hWnd) {
  char szClass[64] = {};
  GetClassNameA(hWnd, szClass, sizeof(szClass));
  return szClass;
}

// Carries the search conditions into the EnumWindows callback and the result back out, through its
// one LPARAM.
struct WindowSearch {
  DWORD dwProcessId;
  HWND hExcept;
  std::string strCaption;  // empty: any dialog
  HWND hFound;
};

BOOL CALLBACK FindProcessDialog(HWND hWnd, LPARAM lParam) {
  auto* pSearch = reinterpret_cast<WindowSearch*>(lParam);
  DWORD dwProcessId = 0;
  GetWindowThreadProcessId(hWnd, &dwProcessId);
  // TRUE lets the enumeration go on to the next window, FALSE ends it.
  if (dwProcessId != pSearch->dwProcessId || hWnd == pSearch->hExcept) return TRUE;
  // "#32770" is the window class of dialogs, message boxes included. These checks come before the
  // caption because WindowText sends a message to the other process and may have to wait for it.
  if (!IsWindowVisible(hWnd) || ClassName(hWnd) != "#32770") return TRUE;
  if (!pSearch->strCaption.empty() && WindowText(hWnd) != pSearch->strCaption) return TRUE;
  pSearch->hFound = hWnd;
  return FALSE;
}

HWND FindDialog(DWORD dwProcessId, HWND hExcept, const std::string& strCaption) {
  WindowSearch search{dwProcessId, hExcept, strCaption, nullptr};
  // The return value is of no use here: it is also FALSE when the callback stops at a match.
  // hFound stays null when nothing fits.
  EnumWindows(&FindProcessDialog, reinterpret_cast<LPARAM>(&search));
  return search.hFound;
}

}  // namespace

RemoteDialog::~RemoteDialog() {
  Terminate();
}

bool RemoteDialog::Start(const std::string& strProgram, const std::string& strFolder,
                         const std::string& strCaption, std::string& strMessage) {
  // The quotes keep a path with spaces together as the program name. CreateProcessA takes a
  // writable buffer, hence a string of its own.
  std::string strCommand = "\"" + strProgram + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  if (!CreateProcessA(nullptr, strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      strFolder.c_str(), &startup, &m_process)) {
    strMessage = "cannot start " + strProgram + " (error ";
    strMessage += std::to_string(GetLastError()) + ")";
    return false;
  }
  const DWORD dwProcessId = m_process.dwProcessId;
  WaitUntil(
      [&] {
        m_hDlg = FindDialog(dwProcessId, nullptr, strCaption);
        // A program that ends before showing its window stops the wait at once instead of using up
        // the whole minute.
        return m_hDlg != nullptr || HasEnded();
      },
      60000, 50);
  if (m_hDlg == nullptr) strMessage = "no window \"" + strCaption + "\" within 60 s";
  return m_hDlg != nullptr;
}

bool RemoteDialog::HasEnded() const {
  // A process that was never started, or was already cleaned up by Terminate, counts as ended. The
  // time-out of 0 only asks for the state and does not wait.
  return m_process.hProcess == nullptr ||
         WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0;
}

bool RemoteDialog::WaitForExit(DWORD dwTimeoutMs, DWORD& dwExitCode) const {
  if (m_process.hProcess == nullptr) return false;
  if (WaitForSingleObject(m_process.hProcess, dwTimeoutMs) != WAIT_OBJECT_0) return false;
  return GetExitCodeProcess(m_process.hProcess, &dwExitCode) != FALSE;
}

void RemoteDialog::Terminate() {
  if (m_process.hProcess == nullptr) return;
  if (!HasEnded()) {
    TerminateProcess(m_process.hProcess, 1);
    // TerminateProcess returns before the process is really gone, so its end is awaited for up to
    // 10 s.
    WaitForSingleObject(m_process.hProcess, 10000);
  }
  CloseHandle(m_process.hThread);
  CloseHandle(m_process.hProcess);
  // With the handles cleared, a second call returns at the top. The destructor relies on this
  // after an explicit Terminate, since each handle may be closed only once.
  m_process = PROCESS_INFORMATION{};
  m_hDlg = nullptr;
}

HWND RemoteDialog::Item(int nId) const {
  return m_hDlg != nullptr ? GetDlgItem(m_hDlg, nId) : nullptr;
}

std::string RemoteDialog::Text(int nId) const {
  return WindowText(Item(nId));
}

bool RemoteDialog::SetText(int nId, const std::string& strText) const {
  return SetRemoteText(Item(nId), strText);
}

bool RemoteDialog::IsEnabled(int nId) const {
  HWND hItem = Item(nId);
  return hItem != nullptr && IsWindowEnabled(hItem) != FALSE;
}

bool RemoteDialog::IsChecked(int nId) const {
  // A missing control gives 0, the same as an unchecked one, so the result is false for both.
  return Send(Item(nId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void RemoteDialog::PostClick(int nId) const {
  PostMessageW(Item(nId), BM_CLICK, 0, 0);
}

bool RemoteDialog::SendClick(int nId, DWORD dwTimeoutMs) const {
  DWORD_PTR nResult = 0;
  // False after a time-out does not mean that the click was lost: the handler may still be
  // running, for example behind a message box.
  return SendMessageTimeoutW(Item(nId), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, dwTimeoutMs, &nResult) !=
         0;
}

void RemoteDialog::PostClose() const {
  PostMessageW(m_hDlg, WM_CLOSE, 0, 0);
}

std::vector<std::string> RemoteDialog::ListItems(int nId) const {
  std::vector<std::string> items;
  HWND hList = Item(nId);
  // A list box reports an error as -1, which skips the loop and gives an empty list.
  const LRESULT nCount = Send(hList, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < nCount; ++i) {
    const WPARAM nIndex = static_cast<WPARAM>(i);
    // The length excludes the terminator, hence the extra element below. A negative answer means
    // that the entry no longer exists; the entries read so far are returned.
    const LRESULT nLength = Send(hList, LB_GETTEXTLEN, nIndex, 0);
    if (nLength < 0) break;
    std::vector<wchar_t> buffer(static_cast<size_t>(nLength) + 1, L'\0');
    Send(hList, LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = L'\0';
    items.push_back(Narrow(buffer.data()));
  }
  return items;
}

bool RemoteDialog::SelectListItems(int nId, const std::vector<std::string>& names) const {
  HWND hList = Item(nId);
  const std::vector<std::string> items = ListItems(nId);
  // Index -1 addresses all entries, so an earlier selection is cleared first.
  Send(hList, LB_SETSEL, FALSE, -1);
  for (const std::string& strName : names) {
    size_t nIndex = 0;
    while (nIndex < items.size() && items[nIndex] != strName) ++nIndex;
    // The entries found before the missing one stay selected.
    if (nIndex == items.size()) return false;
    Send(hList, LB_SETSEL, TRUE, static_cast<LPARAM>(nIndex));
  }
  // Asks the list itself whether the selection took effect. A name given twice fails here: two
  // names, but only one selected entry.
  return SelectedCount(nId) == static_cast<int>(names.size());
}

int RemoteDialog::SelectedCount(int nId) const {
  return static_cast<int>(Send(Item(nId), LB_GETSELCOUNT, 0, 0));
}

HWND RemoteDialog::FindOwnDialog(const std::string& strCaption) const {
  if (m_process.hProcess == nullptr) return nullptr;
  // Leaving out m_hDlg matters because the main window is a dialog of the same process too.
  return FindDialog(m_process.dwProcessId, m_hDlg, strCaption);
}

std::string RemoteText(HWND hWnd) {
  return WindowText(hWnd);
}

bool SetRemoteText(HWND hWnd, const std::string& strText) {
  if (hWnd == nullptr) return false;
  const std::wstring strWide = Widen(strText);
  bool bDone = false;
  const LRESULT nResult =
      Send(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strWide.c_str()), &bDone);
  // Two things must hold: the message was handled in time, and the control accepted the text.
  return bDone && nResult != 0;
}

HWND RemoteDialog::FindMessageBox() const {
  if (m_process.hProcess == nullptr) return nullptr;
  return FindDialog(m_process.dwProcessId, m_hDlg, std::string());
}

std::string MessageBoxText(HWND hBox) {
  std::string strText;
  for (HWND hChild = GetWindow(hBox, GW_CHILD); hChild != nullptr;
       hChild = GetWindow(hChild, GW_HWNDNEXT)) {
    // Class names are compared without regard to case, as Windows itself does. Buttons are passed
    // over, so a long button label cannot win.
    if (lstrcmpiA(ClassName(hChild).c_str(), "Static") != 0) continue;
    std::string strChild = WindowText(hChild);
    // A message box may also hold its icon in a static control, so the longest text is taken
    // rather than the first.
    if (strChild.size() > strText.size()) strText = strChild;
  }
  return strText;
}

void PressMessageBoxOk(HWND hBox) {
  HWND hOk = GetDlgItem(hBox, IDOK);
  if (hOk != nullptr) {
    PostMessageW(hOk, BM_CLICK, 0, 0);
  } else {
    // Without a child whose id is IDOK, the box itself gets the command that a click on such a
    // button would send to it.
    PostMessageW(hBox, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
}
