// The POSIX step behind StartRegisteredCommand: the start of a program from
// an argument vector.
#pragma once

#include <string>
#include <vector>

namespace zentor {

// Starts arguments[0] (searched along PATH when it holds no slash) with the
// whole vector as its arguments, standard input from /dev/null, default signal
// handling and its own process group, so that a Ctrl-C meant for the caller
// does not reach it. The child is reaped in the background. False when the
// vector is empty or the program cannot be started.
bool StartProgram(const std::vector<std::string>& arguments);

}  // namespace zentor
