// The stop handler of a command-line run: the platform's stop signals routed
// to the run's request flags. The first signal only stores into the request
// flag word, a lock-free atomic, which is safe in a signal handler and from
// the console's own handler thread.
#include "cli/interrupt.h"

#include <atomic>
#include <cstdint>

#include "platform/stop_signal.h"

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

bool InstallInterruptHandler(CRequestFlags& flags) {
  g_pFlags.store(&flags);
  if (InstallStopSignalHandler(RequestStopFromHandler)) return true;
  g_pFlags.store(nullptr);
  return false;
}

void RemoveInterruptHandler() {
  RemoveStopSignalHandler();
  g_pFlags.store(nullptr);
}

}  // namespace zentor::cli
