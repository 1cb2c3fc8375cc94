// Ctrl-C as the Stop button of a command-line run: the first one requests a
// stop, so the run closes its report with the rows done so far; a second one
// ends the program at once with the system's default action.
#pragma once

#include "engine/request_flags.h"

namespace zentor::cli {

// Routes Ctrl-C to the flags until RemoveInterruptHandler. False when the
// handler cannot be installed, or when Ctrl-C was ignored at the program's
// start (as for a job in the background), which is then left alone.
bool InstallInterruptHandler(CRequestFlags& flags);

// Puts back what Ctrl-C did before InstallInterruptHandler.
void RemoveInterruptHandler();

// Installs the handler for its own lifetime.
class CInterruptScope {
 public:
  explicit CInterruptScope(CRequestFlags& flags) : m_bInstalled(InstallInterruptHandler(flags)) {}
  ~CInterruptScope() {
    if (m_bInstalled) RemoveInterruptHandler();
  }
  CInterruptScope(const CInterruptScope&) = delete;
  CInterruptScope& operator=(const CInterruptScope&) = delete;

 private:
  bool m_bInstalled;
};

}  // namespace zentor::cli
