// The messages that a comparison leaves in its row's msg column, shared by the
// engine's steps and the batch run's, and the helper that sets them.
#pragma once

class CTextString;

namespace zentor {

inline constexpr char kStopRequestedMessage[] = "Stop requested.";
inline constexpr char kNoMemoryMessage[] = "Unable to allocate enough memory to load file: ";

// Replaces the message by the text (and the path, when given); gives false.
bool FailWith(CTextString& message, const char* pszText, const char* pszPath = nullptr);

}  // namespace zentor
