// The command line of a registered program with the document put in: the
// Windows form (the registered command with "%1" and %SystemRoot% expanded)
// and the desktop-entry form (an Exec value split into arguments). Plain code
// on every system, so that either form is tested anywhere; each system's
// StartRegisteredCommand uses its own.
#pragma once

#include <string>
#include <vector>

#include "support/text_string.h"

namespace zentor {

// Command lines of this many characters or more are refused before any start.
inline constexpr int kCommandLineLimit = 1024;

// commandLine := the registered Windows command with the document put in and
// %SystemRoot% expanded:
// - the first "%1" is replaced by the path in double quotes, or, without "%1",
//   a blank and the quoted path are appended;
// - then the first "%SystemRoot%" loses 13 characters (the token and the
//   backslash after it; fewer at the end of the text) and in its place comes
//   the system folder cut at its last backslash (one in the very last position
//   not counted), followed by a backslash.
// False when the result has kCommandLineLimit characters or more: it is not to
// be started.
bool ComposeWindowsCommandLine(const char* pszCommand, const char* pszDocumentPath,
                               const char* pszSystemFolder, CTextString& commandLine);

enum class ExecComposition {
  Ready,      // arguments hold the program and its arguments
  Malformed,  // a quote left open, a final lone backslash, or nothing to start
  TooLong,    // the arguments joined by blanks have kCommandLineLimit characters or more
};

// arguments := a desktop entry's Exec value split by its quoting rules (blanks
// separate arguments, double quotes group them, a backslash escapes " ` $ and
// \ inside quotes and any character outside), with its field codes expanded:
// %f %F %u %U become the document path (within their argument, never split),
// %% becomes %, every other field code is removed (an argument of removed
// codes alone disappears). Without %f %F %u %U the path is appended as one
// more argument.
ExecComposition ComposeDesktopArguments(const char* pszExec, const char* pszDocumentPath,
                                        std::vector<std::string>& arguments);

}  // namespace zentor
