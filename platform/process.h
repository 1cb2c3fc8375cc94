// Starts the program registered for a document without waiting for it.
// Windows: the registered command line through CreateProcessA, whose first
// token names the program. POSIX: the Exec value's argument vector through
// posix_spawnp, never through a shell.
#pragma once

#include "support/text_string.h"

namespace zentor {

// Starts the open command that GetRegisteredOpenCommand gave for the
// extension, with the document put in. Windows: ComposeWindowsCommandLine
// with the system folder for %SystemRoot%, then StartCommandLine. Linux:
// ComposeDesktopArguments, then StartProgram. False when nothing was
// started; message becomes the look-up's problem message for the extension
// when the command cannot be split (Linux), and is left as it is otherwise.
bool StartRegisteredCommand(const char* pszCommand, const char* pszDocumentPath,
                            const char* pszExtension, CTextString& message);

}  // namespace zentor
