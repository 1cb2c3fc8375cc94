// Opening a document with its registered program: the look-up, then the start
// of the registered command with the document put in.
#include "batch/open_document.h"

#include "platform/process.h"
#include "platform/registered_program.h"

namespace zentor {

bool OpenWithRegisteredProgram(const char* pszDocumentPath, const char* pszExtension,
                               const ShowMessage& showMessage) {
  CTextString command;
  CTextString message;
  if (!GetRegisteredOpenCommand(pszExtension, command, message)) {
    if (showMessage) showMessage(message.Text());
    return false;
  }
  const char* pszDocument = pszDocumentPath != nullptr ? pszDocumentPath : "";
  if (StartRegisteredCommand(command.Text(), pszDocument, pszExtension, message)) return true;
  if (!message.IsEmpty() && showMessage) showMessage(message.Text());
  return false;
}

}  // namespace zentor
