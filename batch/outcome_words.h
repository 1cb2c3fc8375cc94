// The words for outcomes that travel as values: the msg column of a target's
// row, a file that could not be loaded, and the source stage's failures. Every
// writer of rows takes its message from here, so the report, the table, the
// JSON lines and the pages say the same.
#pragma once

#include <string>

#include "batch/batch_row.h"
#include "batch/file_loader.h"
#include "engine/comparison_outcome.h"

namespace zentor {

inline constexpr char kStopRequestedMessage[] = "Stop requested.";
inline constexpr char kSkippedMessage[] = "File skipped.";
inline constexpr char kTooShortMessage[] = "File size is less than compare window size.";
inline constexpr char kNoMemoryMessage[] = "Unable to allocate enough memory to load file: ";
inline constexpr char kNoIndexMemoryMessage[] = "Unable to allocate enough memory to index file: ";
inline constexpr char kTooLargeMessage[] = "File is too large to compare (2 GiB or more): ";
inline constexpr char kCannotOpenMessage[] = "Unable to open file: ";
inline constexpr char kReadFailedMessage[] = "Problem trying to read file: ";
inline constexpr char kWindowTooBigMessage[] =
    "Comparison window size is too big for the selected file: ";

// The text in front of the path for a file the loader left with eProblem
// (empty for a file loaded, or one whose load a stop request ended).
const char* LoadProblemText(LoadProblem eProblem);

// The message of a comparison's outcome: the path completes the one for
// memory; empty for a target compared or filtered out.
std::string OutcomeMessage(ComparisonOutcome eOutcome, const std::string& strPath);

// The status's word in the JSON rows and for the Python module ("compared",
// "filtered", "failed", "skipped", "stopped").
const char* StatusWord(RowStatus status);

// The msg column of a row: the loader's problem with the path, else the
// comparison's outcome; a row without either that is the source itself says so.
std::string RowMessage(const BatchRow& row);

}  // namespace zentor
