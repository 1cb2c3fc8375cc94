// The console's stop signals: Ctrl-C and Ctrl-Break, and on POSIX systems
// also SIGTERM and SIGHUP. The first one calls the program's stop function;
// a second one ends the program at once with the system's default action.
#pragma once

namespace zentor {

// Called for the first stop signal, from a signal handler (POSIX) or the
// console's own handler thread (Windows): it may only touch lock-free atomics.
using StopSignalFn = void (*)();

// Routes the stop signals to pOnStop until RemoveStopSignalHandler. A signal
// ignored at the program's start (as SIGINT for a job in the background, or
// SIGHUP under nohup) is left alone. False when no handler was installed.
bool InstallStopSignalHandler(StopSignalFn pOnStop);

// Puts back what the stop signals did before InstallStopSignalHandler.
void RemoveStopSignalHandler();

}  // namespace zentor
