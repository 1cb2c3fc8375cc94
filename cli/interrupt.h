// Ctrl-C (and on POSIX systems SIGTERM and SIGHUP) as the Stop button of a
// command-line run: the first one requests a stop, so the run closes its
// report with the rows done so far; a second one ends the program at once
// with the system's default action (the rows written so far are already in
// the file, each whole).
#pragma once

#include "engine/request_flags.h"

namespace zentor::cli {

// Routes the stop signals to the flags until RemoveInterruptHandler. A signal
// ignored at the program's start (as SIGINT for a job in the background, or
// SIGHUP under nohup) is left alone. False when no handler was installed.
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
