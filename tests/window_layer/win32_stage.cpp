// The window-layer tests on the Win32 layer, with real windows in the test's
// own process: a modal run is the system's, and time is the real clock while
// messages flow.
#include "tests/window_layer/window_stage.h"

namespace window_test {

void BeginLayerTest() {}

void EndLayerTest() {}

INT_PTR RunModalLoop(CDialogEx& dlg) {
  return dlg.DoModal();
}

bool LetTimePassUntil(CWnd& wnd, const std::function<bool()>& fnDone,
                      std::chrono::milliseconds timeout) {
  return wnd.WaitWithMessages(fnDone, static_cast<DWORD>(timeout.count())) != FALSE;
}

}  // namespace window_test
