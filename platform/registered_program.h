// Looks up the command that the system registers for opening files of an
// extension. Windows: the "open" command of the extension's class in the
// registry under HKEY_CLASSES_ROOT. Linux: the Exec line of the desktop's
// default application for the extension's MIME type (shared-mime-info globs,
// mimeapps.list and .desktop files in the XDG folders). Both show nothing
// themselves and give the same messages for the same situations.
#pragma once

#include "support/text_string.h"

namespace zentor {

// Sets command to the command registered for opening files of the extension
// (given with or without its leading dot) and returns true. Otherwise sets
// message to a text for the user and returns false; command is then unchanged.
// On Linux the command is the Exec value with its escape sequences decoded but
// its quoting and field codes left as written.
bool GetRegisteredOpenCommand(const char* pszExtension, CTextString& command, CTextString& message);

// The action whose command is looked up.
inline constexpr const char* kOpenAction = "open";

// ext becomes the extension with a "." in front unless it already begins with one.
inline void DottedExtension(const char* pszExtension, CTextString& ext) {
  const char* pszText = pszExtension != nullptr ? pszExtension : "";
  ext.Assign(pszText[0] == '.' ? "" : ".");
  ext.Append(pszText);
}

// The look-up's messages; pszExt is the extension with its dot.
inline void SetNotRegisteredMessage(const char* pszExt, CTextString& message) {
  message.Assign("Extension: ");
  message.Append(pszExt);
  message.Append(" is not registered.");
}

inline void SetLookupProblemMessage(const char* pszExt, CTextString& message) {
  message.Assign("Problem looking up information for extension: ");
  message.Append(pszExt);
  message.Append(" Windows registry may be corrupt.");
}

inline void SetNoOpenActionMessage(const char* pszExt, CTextString& message) {
  message.Assign("Extension: ");
  message.Append(pszExt);
  message.Append(" is registered.  But does not have action: ");
  message.Append(kOpenAction);
}

}  // namespace zentor
