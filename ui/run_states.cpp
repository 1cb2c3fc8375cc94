// The two states of the main window: idle (inputs enabled, Stop and Skip
// disabled, as the template has them) and running (the reverse). Each switch
// clears the request flags, so a request made around one run cannot reach the
// next.
#include "res/resource.h"
#include "ui/zentor_dlg.h"

namespace {

// The inputs that a run disables, in the order they are switched. The "Sub
// Folders" box stays enabled on purpose: toggling it during a run rebuilds the
// candidate list and schedules a save, and the run, which has its own copy of
// the selected names, is not affected.
constexpr int kRunInputs[] = {IDC_QUICK_FILTER, IDC_WINDOW_SIZE, IDC_BROWSE_SOURCE,
                              IDC_SOURCE_FILE,  IDC_DIRECTORY,   IDC_BROWSE_DIRECTORY,
                              IDC_FILTER,       IDC_FILE_LIST,   IDC_RUN};
constexpr int kRunButtons[] = {IDC_STOP, IDC_SKIP};

}  // namespace

void CZentorDlg::SetRunState(bool bRunning) {
  for (int nID : kRunInputs) {
    if (CWnd* pControl = GetDlgItem(nID)) pControl->EnableWindow(bRunning ? FALSE : TRUE);
  }
  for (int nID : kRunButtons) {
    if (CWnd* pControl = GetDlgItem(nID)) pControl->EnableWindow(bRunning ? TRUE : FALSE);
  }
  m_bRunState = bRunning;
  m_flags.Clear();
}

void CZentorDlg::DisableInputsForRun() {
  SetRunState(true);
}

void CZentorDlg::EnableInputsAfterRun() {
  SetRunState(false);
}
