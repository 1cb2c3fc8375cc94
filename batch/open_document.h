// Opens a document with the program registered for an extension (the report
// with the spreadsheet program, the manual with the ".rtf" program). The
// extension is the caller's choice and need not be the document's own.
// The program's command line is composed by platform/registered_command.h,
// which this header brings along for the callers that test it.
#pragma once

#include <functional>

#include "platform/registered_command.h"

namespace zentor {

// Shows a message to the user: a message box in the desktop program, a line on
// standard error in the command-line program.
using ShowMessage = std::function<void(const char* pszMessage)>;

// Looks up the command registered for the extension, puts the document into it
// and starts the program without waiting for it. Returns true when a process
// was started. When the look-up fails (or, on Linux, the Exec line cannot be
// split), the look-up's message goes to showMessage (when it is set) and the
// result is false; a command line that is too long or a start that fails gives
// false without a message.
bool OpenWithRegisteredProgram(const char* pszDocumentPath, const char* pszExtension,
                               const ShowMessage& showMessage);

}  // namespace zentor
