// A dialog on the main template that records what reaches its handlers: the
// window-layer tests drive it on the headless layer and on the Win32 layer.
// Run modally with RunModal, it runs a test's checks on its window thread
// once its modal run has begun (from a message that OnInitDialog posts).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/window/afxwin.h"

namespace window_test {

// A message with two numbers that the dialog answers with their sum.
constexpr UINT WM_PING = WM_APP + 1;

class CRecordingDlg : public CDialogEx {
 public:
  CRecordingDlg();

  BOOL OnInitDialog() override;
  void OnCancel() override;

  // The text of a control, at most 255 characters.
  std::string Text(int nID) const;

  std::vector<std::string> m_events;
  std::vector<UINT_PTR> m_timers;
  std::function<void(CRecordingDlg&)> m_fnBeforeCancel;
  bool m_bRefuseCancel = false;
  bool m_bKillTimerWhenFired = true;
  std::string m_strStatusAtDestroy = "(not destroyed)";
  // Run on the window thread once the modal run has begun (RunModal).
  std::function<void()> m_fnWhileOpen;

 protected:
  void OnDirectoryChange() { m_events.push_back("change 1000"); }
  void OnFilterChange() { m_events.push_back("change 1006"); }
  void OnRun() { m_events.push_back("click 1007"); }
  void OnStop() { m_events.push_back("click 1008"); }
  void OnSubFolders() { m_events.push_back("click 1019"); }
  void OnListSelection() { m_events.push_back("select 1004"); }
  LRESULT OnPing(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
  LRESULT OnWhileOpen(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR nIDEvent);
  void OnDestroy();

  DECLARE_MESSAGE_MAP()
};

// A derived dialog without a map of its own entries still gets its base's.
class CDerivedDlg : public CRecordingDlg {
 protected:
  void OnRun() { m_events.push_back("derived click 1007"); }
  DECLARE_MESSAGE_MAP()
};

// Runs the dialog modally: fnWhileOpen runs on its window thread once the
// dialog is up and its modal run has begun, with the events of the start-up
// cleared; then the dialog ends with IDOK unless it is ending already.
// Returns what DoModal returned.
INT_PTR RunModal(CRecordingDlg& dlg, std::function<void()> fnWhileOpen);

}  // namespace window_test
