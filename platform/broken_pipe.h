// Writing to a pipe whose reader has gone. On POSIX systems such a write
// raises SIGPIPE, whose default action ends the program at once, before it
// can close its report or say where it is. The command-line program ignores
// the signal, so that the write fails with EPIPE and the program ends the
// run itself.
#pragma once

namespace zentor {

// Ignores the signal of a write to a closed pipe for the rest of the
// process; programs it starts get the default action back. Nothing to do on
// Windows, where such a write simply fails.
void IgnoreBrokenPipeSignal();

}  // namespace zentor
