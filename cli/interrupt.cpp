// The stop handler: on POSIX systems one handler for SIGINT, SIGTERM and
// SIGHUP, on Windows a console control handler for Ctrl-C and Ctrl-Break. The
// first signal only stores into the request flag word, a lock-free atomic,
// which is safe in a signal handler and from the console's own handler
// thread; a second one ends the program with the system's default action.
#include "cli/interrupt.h"

#include <atomic>
#include <cstddef>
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

// The signals that stop a run: Ctrl-C, the polite end request, and the end of
// the terminal session.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

struct sigaction g_previousActions[kSignalCount] {};
bool g_bInstalled[kSignalCount] = {};
std::atomic<int> g_nSignalsSeen{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted in a signal handler");

// The first stop signal requests a stop; any later one puts back the default
// action of its signal and sends it again, which ends the program once the
// handler returns (the signal is blocked while its handler runs). Only
// async-signal-safe calls are made here.
void OnStopSignal(int nSignal) {
  if (g_nSignalsSeen.fetch_add(1) == 0) {
    RequestStopFromHandler();
    return;
  }
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(nSignal, &defaultAction, nullptr);
  raise(nSignal);
}

}  // namespace

bool InstallInterruptHandler(CRequestFlags& flags) {
  g_nSignalsSeen.store(0);
  g_pFlags.store(&flags);
  bool bAny = false;
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    g_bInstalled[i] = false;
    struct sigaction current {};
    // A signal ignored at the program's start (nohup, a job in the background) stays ignored.
    if (sigaction(kStopSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int nSignal : kStopSignals) sigaddset(&action.sa_mask, nSignal);
    g_bInstalled[i] = sigaction(kStopSignals[i], &action, &g_previousActions[i]) == 0;
    bAny = bAny || g_bInstalled[i];
  }
  if (!bAny) g_pFlags.store(nullptr);
  return bAny;
}

void RemoveInterruptHandler() {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (g_bInstalled[i]) sigaction(kStopSignals[i], &g_previousActions[i], nullptr);
    g_bInstalled[i] = false;
  }
  g_pFlags.store(nullptr);
}

#endif

}  // namespace zentor::cli
