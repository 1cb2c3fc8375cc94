// The stop signals on POSIX systems: one handler for SIGINT, SIGTERM and
// SIGHUP. The first signal calls the stop function; any later one ends the
// program with the default action of its signal.
#include "platform/stop_signal.h"

#include <signal.h>

#include <atomic>
#include <cstddef>

namespace zentor {

namespace {

// The signals that stop a run: Ctrl-C, the polite end request, and the end of
// the terminal session.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t kSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

struct sigaction g_previousActions[kSignalCount] {};
bool g_bInstalled[kSignalCount] = {};
std::atomic<StopSignalFn> g_pOnStop{nullptr};
std::atomic<int> g_nSignalsSeen{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted in a signal handler");
static_assert(std::atomic<StopSignalFn>::is_always_lock_free,
              "the handler finds the stop function through an atomic pointer");

// The first stop signal calls the stop function; any later one puts back the
// default action of its signal and sends it again, which ends the program once
// the handler returns (the signal is blocked while its handler runs). Only
// async-signal-safe calls are made here.
void OnStopSignal(int nSignal) {
  if (g_nSignalsSeen.fetch_add(1) == 0) {
    if (StopSignalFn pOnStop = g_pOnStop.load()) pOnStop();
    return;
  }
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(nSignal, &defaultAction, nullptr);
  raise(nSignal);
}

}  // namespace

bool InstallStopSignalHandler(StopSignalFn pOnStop) {
  g_nSignalsSeen.store(0);
  g_pOnStop.store(pOnStop);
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
  if (!bAny) g_pOnStop.store(nullptr);
  return bAny;
}

void RemoveStopSignalHandler() {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (g_bInstalled[i]) sigaction(kStopSignals[i], &g_previousActions[i], nullptr);
    g_bInstalled[i] = false;
  }
  g_pOnStop.store(nullptr);
}

}  // namespace zentor
