// The stop signals on Windows: a console control handler for Ctrl-C and
// Ctrl-Break. The first event calls the stop function; for a second one the
// handler declines, and the system's default handler ends the process.
#include "platform/stop_signal.h"

#include <windows.h>

#include <atomic>

namespace zentor {

namespace {

std::atomic<StopSignalFn> g_pOnStop{nullptr};
std::atomic<bool> g_bInterrupted{false};

BOOL WINAPI OnConsoleControl(DWORD dwControlType) {
  if (dwControlType != CTRL_C_EVENT && dwControlType != CTRL_BREAK_EVENT) return FALSE;
  if (g_bInterrupted.exchange(true)) return FALSE;  // the default handler ends the process
  if (StopSignalFn pOnStop = g_pOnStop.load()) pOnStop();
  return TRUE;
}

}  // namespace

bool InstallStopSignalHandler(StopSignalFn pOnStop) {
  g_bInterrupted.store(false);
  g_pOnStop.store(pOnStop);
  if (SetConsoleCtrlHandler(OnConsoleControl, TRUE)) return true;
  g_pOnStop.store(nullptr);
  return false;
}

void RemoveStopSignalHandler() {
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  g_pOnStop.store(nullptr);
}

}  // namespace zentor
