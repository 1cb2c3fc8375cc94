// The Windows steps behind StartRegisteredCommand: the start of a command line
// and the system folder that command lines refer to as %SystemRoot%.
#pragma once

#include "support/text_string.h"

namespace zentor {

// Starts the command line with no application name, no inherited handles, no
// creation flags, the caller's environment, the working folder "c:\" and the
// main window shown restored; closes the returned handles. False when the line
// is null, kCommandLineLimit characters or longer, or the start fails.
bool StartCommandLine(const char* pszCommandLine);

// folder := the Windows system folder (GetSystemDirectoryA, 128 bytes); an
// empty folder and false when it cannot be read or does not fit.
bool GetSystemFolder(CTextString& folder);

}  // namespace zentor
