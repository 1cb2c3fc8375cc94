// The window-layer tests on the headless layer: every test starts from a reset
// layer, a modal run pumps the calls and messages queued for the window
// thread, and time passes on the test's clock.
#include <gtest/gtest.h>

#include "tests/headless_window/headless.h"
#include "tests/window_layer/window_stage.h"

namespace window_test {

void BeginLayerTest() {
  headless::Reset();
}

void EndLayerTest() {
  EXPECT_TRUE(headless::WaitForThreads());
  headless::Reset();
}

INT_PTR RunModalLoop(CDialogEx& dlg) {
  headless::SetModalHandler([](CDialogEx& running) {
    EXPECT_TRUE(headless::PumpUntil([&] { return running.IsEnding(); }));
  });
  const INT_PTR nResult = dlg.DoModal();
  headless::SetModalHandler(nullptr);
  return nResult;
}

bool LetTimePassUntil(CWnd&, const std::function<bool()>& fnDone,
                      std::chrono::milliseconds timeout) {
  constexpr std::chrono::milliseconds kStep(10);
  for (std::chrono::milliseconds passed(0); passed < timeout; passed += kStep) {
    headless::PumpPending();
    if (fnDone()) return true;
    headless::AdvanceTime(kStep);
  }
  headless::PumpPending();
  return fnDone();
}

}  // namespace window_test
