// The rows as JSON Lines (--json): one object per target on one line, with
// every column of the report under the column's name, but time(ms), which is
// time_ms so that jq can name it as it is (.time_ms), the two exact shares
// (src_shared, tgt_shared) after cc, then what became of the target
// (status: compared, filtered, failed, skipped or stopped) and whether its
// numbers are partial (the values reached when a stop or skip cut the
// comparison short). Numbers are JSON numbers; a value that was not computed
// is null: Len and cc_quick of a target that could not be read, cc when the
// exact pass did not run (the report's -1) or gave no number, the shares
// unless the exact pass ran to its end, and nseg, max_seg, min_seg and
// med_seg unless the exact pass ran to its end. Texts are valid UTF-8, with
// invalid bytes shown as U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "batch/batch_run.h"

namespace zentor {

// A JSON string: quoted, with quotes, backslashes and control characters
// escaped and invalid UTF-8 bytes replaced.
std::string JsonString(std::string_view text);

// The shortest text that reads back as the same number (a float as a float);
// null for what JSON cannot hold.
std::string JsonNumber(double dValue);
std::string JsonNumber(float fValue);

// One row as a line of JSON, line end included.
std::string JsonRow(const BatchRow& row);

// The line of a file that a collection index shows to share no window of n
// bytes with the source, without comparing it: the keys of a row, cc, both
// shares and the runs' count 0, the runs' lengths 0, cc_quick and time_ms
// null, status "unshared".
std::string JsonUnsharedRow(std::string_view file, std::uint64_t nLength);

}  // namespace zentor
