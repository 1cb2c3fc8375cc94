// What the window-layer tests need from the layer under test beyond the
// layer's own classes: one definition of each for the headless layer
// (headless_stage.cpp) and one for the Win32 layer (win32_stage.cpp), so the
// same tests run on both.
#pragma once

#include <chrono>
#include <functional>

#include "platform/window/afxwin.h"

namespace window_test {

// Before and after each test: a layer that keeps state between tests starts
// afresh, and the worker threads a test started have returned.
void BeginLayerTest();
void EndLayerTest();

// Runs the dialog modally and returns what DoModal returned; messages posted
// to the dialog are delivered while it runs, until it ends.
INT_PTR RunModalLoop(CDialogEx& dlg);

// On the window thread: lets time pass with messages flowing until fnDone
// returns true, so that the window's timers fire; false when that has not
// happened within the time-out.
bool LetTimePassUntil(CWnd& wnd, const std::function<bool()>& fnDone,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

}  // namespace window_test
