// The Ctrl-C handler: a SIGINT handler that resets itself after its first call
// on POSIX systems, a console control handler on Windows. Both only store
// into the request flag word, a lock-free atomic, which is safe in a signal
// handler and from the console's own handler thread.
#include "cli/interrupt.h"

#include <atomic>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace zentor::cli {

namespace {

static_assert(std::atomic<std::uint16_t>::is_always_lock_free,
              "the request flags are set from a signal handler");
static_assert(std::atomic<CRequestFlags*>::is_always_lock_free,
              "the handler finds the flags through an atomic pointer");

std::atomic<CRequestFlags*> g_pFlags{nullptr};

void RequestStopFromHandler() {
  if (CRequestFlags* pFlags = g_pFlags.load()) pFlags->RequestStop();
}

}  // namespace

#ifdef _WIN32

namespace {

std::atomic<bool> g_bInterrupted{false};

BOOL WINAPI OnConsoleControl(DWORD dwControlType) {
  if (dwControlType != CTRL_C_EVENT && dwControlType != CTRL_BREAK_EVENT) return FALSE;
  if (g_bInterrupted.exchange(true)) return FALSE;  // the default handler ends the process
  RequestStopFromHandler();
  return TRUE;
}

}  // namespace

bool InstallInterruptHandler(CRequestFlags& flags) {
  g_bInterrupted.store(false);
  g_pFlags.store(&flags);
  if (SetConsoleCtrlHandler(OnConsoleControl, TRUE)) return true;
  g_pFlags.store(nullptr);
  return false;
}

void RemoveInterruptHandler() {
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  g_pFlags.store(nullptr);
}

#else

namespace {

struct sigaction g_previousAction {};

void OnInterruptSignal(int) {
  RequestStopFromHandler();
}

}  // namespace

bool InstallInterruptHandler(CRequestFlags& flags) {
  struct sigaction current {};
  if (sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return false;
  g_pFlags.store(&flags);
  struct sigaction action {};
  action.sa_handler = OnInterruptSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND);  // the second Ctrl-C meets the default action
  if (sigaction(SIGINT, &action, &g_previousAction) == 0) return true;
  g_pFlags.store(nullptr);
  return false;
}

void RemoveInterruptHandler() {
  sigaction(SIGINT, &g_previousAction, nullptr);
  g_pFlags.store(nullptr);
}

#endif

}  // namespace zentor::cli
