// Opens a document with the program registered for an extension (the report
// with the spreadsheet program, the manual with the ".rtf" program). The
// extension is the caller's choice and need not be the document's own.
// The composition of the program's command line is plain code here, both the
// Windows form and the desktop-entry form, so that either is tested anywhere.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/text_string.h"

namespace zentor {

// Shows a message to the user: a message box in the desktop program, a line on
// standard error in the command-line program.
using ShowMessage = std::function<void(const char* pszMessage)>;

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

// Looks up the command registered for the extension, puts the document into it
// and starts the program without waiting for it. Returns true when a process
// was started. When the look-up fails (or, on Linux, the Exec line cannot be
// split), the look-up's message goes to showMessage (when it is set) and the
// result is false; a command line that is too long or a start that fails gives
// false without a message.
bool OpenWithRegisteredProgram(const char* pszDocumentPath, const char* pszExtension,
                               const ShowMessage& showMessage);

}  // namespace zentor
