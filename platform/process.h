// Starts a program without waiting for it. Windows: a command line through
// CreateProcessA, whose first token names the program. POSIX: an argument
// vector through posix_spawnp, never through a shell. Also the system folder
// that Windows command lines refer to as %SystemRoot%.
#pragma once

#include <string>
#include <vector>

#include "support/text_string.h"

namespace zentor {

// Command lines of this many characters or more are refused before any start.
inline constexpr int kCommandLineLimit = 1024;

#ifdef _WIN32
// Starts the command line with no application name, no inherited handles, no
// creation flags, the caller's environment, the working folder "c:\" and the
// main window shown restored; closes the returned handles. False when the line
// is null, kCommandLineLimit characters or longer, or the start fails.
bool StartCommandLine(const char* pszCommandLine);

// folder := the Windows system folder (GetSystemDirectoryA, 128 bytes); an
// empty folder and false when it cannot be read or does not fit.
bool GetSystemFolder(CTextString& folder);
#else
// Starts arguments[0] (searched along PATH when it holds no slash) with the
// whole vector as its arguments, standard input from /dev/null, default signal
// handling and its own process group, so that a Ctrl-C meant for the caller
// does not reach it. The child is reaped in the background. False when the
// vector is empty or the program cannot be started.
bool StartProgram(const std::vector<std::string>& arguments);
#endif

}  // namespace zentor
