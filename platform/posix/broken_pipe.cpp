// Ignoring SIGPIPE on POSIX systems.
#include "platform/broken_pipe.h"

#include <signal.h>

namespace zentor {

void IgnoreBrokenPipeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace zentor
