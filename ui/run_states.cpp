// The two states of the main window's controls: idle (inputs enabled, Stop
// and Skip disabled, as the template has them) and running (the reverse). The
// run controller switches them.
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

void CZentorDlg::ShowRunState(bool bRunning) {
  for (int nID : kRunInputs) {
    if (CWnd* pControl = GetDlgItem(nID)) pControl->EnableWindow(bRunning ? FALSE : TRUE);
  }
  for (int nID : kRunButtons) {
    if (CWnd* pControl = GetDlgItem(nID)) pControl->EnableWindow(bRunning ? TRUE : FALSE);
  }
}
