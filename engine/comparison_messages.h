// The messages that a comparison leaves in its row's msg column, shared by the
// engine's steps and the batch run's, and the helper that sets them.
#pragma once

#include <cstdint>

class CTextString;

namespace zentor {

enum class ComparisonOutcome : std::uint8_t;  // engine/comparer.h

inline constexpr char kStopRequestedMessage[] = "Stop requested.";
inline constexpr char kSkippedMessage[] = "File skipped.";
inline constexpr char kTooShortMessage[] = "File size is less than compare window size.";
inline constexpr char kNoMemoryMessage[] = "Unable to allocate enough memory to load file: ";
inline constexpr char kTooLargeMessage[] = "File is too large to compare (2 GiB or more): ";

// The message of a comparison's outcome (the path completes the one for
// memory); the message stays as it is for a target compared or filtered out.
void DescribeOutcome(ComparisonOutcome eOutcome, const char* pszPath, CTextString& message);

// Replaces the message by the text (and the path, when given); gives false.
bool FailWith(CTextString& message, const char* pszText, const char* pszPath = nullptr);

}  // namespace zentor
