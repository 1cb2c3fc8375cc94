// RemoteDialog: Zentor.exe started as a process of its own and driven through
// its main window with the messages that a user's actions produce (texts set
// with WM_SETTEXT, buttons pressed with BM_CLICK, list entries selected).
// Texts cross to the other process as wide characters, the form in which the
// window system carries them between processes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class RemoteDialog {
 public:
  RemoteDialog() = default;
  RemoteDialog(const RemoteDialog&) = delete;
  RemoteDialog& operator=(const RemoteDialog&) = delete;
  // Ends the process if it still runs and closes its handles.
  ~RemoteDialog();

  // Starts the program in the folder and waits for its visible main window
  // with the caption. False, with a message, when either fails.
  bool Start(const std::string& strProgram, const std::string& strFolder,
             const std::string& strCaption, std::string& strMessage);

  HWND Window() const { return m_hDlg; }
  bool HasEnded() const;
  // Waits for the process to end; its exit code when it did.
  bool WaitForExit(DWORD dwTimeoutMs, DWORD& dwExitCode) const;
  void Terminate();

  std::string Text(int nId) const;
  bool SetText(int nId, const std::string& strText) const;
  bool IsEnabled(int nId) const;
  bool IsChecked(int nId) const;
  // Posts the click, so that a handler that shows a message box does not
  // hold the caller up.
  void PostClick(int nId) const;
  // Sends the click and returns once the handler has returned (or after the
  // time-out, for example when it shows a message box).
  bool SendClick(int nId, DWORD dwTimeoutMs) const;
  void PostClose() const;

  std::vector<std::string> ListItems(int nId) const;
  // Selects exactly the entries with these texts; false when one is missing.
  bool SelectListItems(int nId, const std::vector<std::string>& names) const;
  int SelectedCount(int nId) const;

  // A visible message box (a dialog of the process other than the main
  // window), or null.
  HWND FindMessageBox() const;
  // A visible dialog of the process, other than the main window, with this
  // caption; null when there is none.
  HWND FindOwnDialog(const std::string& strCaption) const;

  // A control of the main window, or null.
  HWND Item(int nId) const;

 private:
  PROCESS_INFORMATION m_process{};
  HWND m_hDlg = nullptr;
};

// Texts of any window of the program, across the process border.
std::string RemoteText(HWND hWnd);
bool SetRemoteText(HWND hWnd, const std::string& strText);

// The text of a message box (its longest static text) and its OK button.
std::string MessageBoxText(HWND hBox);
void PressMessageBoxOk(HWND hBox);
