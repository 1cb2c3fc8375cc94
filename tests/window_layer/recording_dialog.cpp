// The recording dialog of the window-layer tests: its message map, and the
// modal run that hands the window thread to a test's checks.
#include "tests/window_layer/recording_dialog.h"

#include "res/resource.h"
#include "tests/window_layer/window_stage.h"

namespace window_test {

namespace {

// Posted by OnInitDialog: it arrives once the modal run has begun.
constexpr UINT WM_WHILE_OPEN = WM_APP + 2;

}  // namespace

// Turns what reaches the dialog into log entries and runs a test's checks inside the modal loop.
// RunModal stores the checks, OnInitDialog posts a message if there are some, and OnWhileOpen runs
// them when the loop delivers it, then ends the dialog.
BEGIN_MESSAGE_MAP(CRecordingDlg, CDialogEx)
ON_EN_CHANGE(IDC_DIRECTORY, &CRecordingDlg::OnDirectoryChange)
ON_EN_CHANGE(IDC_FILTER, &CRecordingDlg::OnFilterChange)
ON_BN_CLICKED(IDC_RUN, &CRecordingDlg::OnRun)
ON_BN_CLICKED(IDC_STOP, &CRecordingDlg::OnStop)
ON_BN_CLICKED(IDC_SUB_FOLDERS, &CRecordingDlg::OnSubFolders)
ON_LBN_SELCHANGE(IDC_FILE_LIST, &CRecordingDlg::OnListSelection)
ON_MESSAGE(WM_PING, &CRecordingDlg::OnPing)
ON_MESSAGE(WM_WHILE_OPEN, &CRecordingDlg::OnWhileOpen)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDerivedDlg, CRecordingDlg)
ON_BN_CLICKED(IDC_RUN, &CDerivedDlg::OnRun)
END_MESSAGE_MAP()

CRecordingDlg::CRecordingDlg() : CDialogEx(IDD_ZENTOR_DIALOG) {}

BOOL CRecordingDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_events.push_back("init");
  if (m_fnWhileOpen) PostMessage(WM_WHILE_OPEN);
  return TRUE;
}

// Logs the attempt even when it is refused, and runs the hook before the base class ends the
// dialog.
void CRecordingDlg::OnCancel() {
  m_events.push_back("cancel");
  if (m_fnBeforeCancel) m_fnBeforeCancel(*this);
  if (!m_bRefuseCancel) CDialogEx::OnCancel();
}

std::string CRecordingDlg::Text(int nID) const {
  char szText[256] = {};
  GetDlgItemText(nID, szText, sizeof(szText));
  return szText;
}

LRESULT CRecordingDlg::OnWhileOpen(WPARAM, LPARAM) {
  m_events.clear();
  // Moved to a local so that the member is empty before the checks run.
  std::function<void()> fnWhileOpen = std::move(m_fnWhileOpen);
  m_fnWhileOpen = nullptr;
  fnWhileOpen();
  // Checks that closed the dialog keep their own result, such as IDCANCEL.
  if (!IsEnding()) EndDialog(IDOK);
  return 0;
}

void CRecordingDlg::OnTimer(UINT_PTR nIDEvent) {
  m_timers.push_back(nIDEvent);
  if (m_bKillTimerWhenFired) KillTimer(nIDEvent);
  CDialogEx::OnTimer(nIDEvent);
}

// A parent gets WM_DESTROY before its children are destroyed, so the status text can still be
// read.
void CRecordingDlg::OnDestroy() {
  CDialogEx::OnDestroy();
  char szStatus[64] = {};
  GetDlgItemText(IDC_STATUS, szStatus, sizeof(szStatus));
  m_strStatusAtDestroy = szStatus;
}

INT_PTR RunModal(CRecordingDlg& dlg, std::function<void()> fnWhileOpen) {
  // Must be set before DoModal, since OnInitDialog tests it.
  dlg.m_fnWhileOpen = std::move(fnWhileOpen);
  return RunModalLoop(dlg);
}

}  // namespace window_test
