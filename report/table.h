// The rows of a run as an aligned text table for the terminal: the report's
// columns and number formats with the two exact shares beside cc, names on
// the left, numbers on the right. A number that was not computed shows as
// "-", a partial one (a comparison that a stop or skip cut short) with a "*".
#pragma once

#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace zentor {

// The column names: the report's, with src_shared and tgt_shared after cc.
const std::vector<std::string>& TableHeader();

// The twelve cells of a row, in the report's formats: cc, the shares and
// cc_quick with "%6.4lf", med_seg with "%3.1f". "-" stands for a number that
// was not computed: cc without an exact pass, cc_quick and Len of a target
// that could not be read, the shares until they are given, and the four
// statistics of a short row. Control characters in the name and the message
// become '?', so that a cell stays on its line and cannot steer the terminal.
std::vector<std::string> TableCells(const BatchRow& row);

// The header and one line per row, and below them, when some row is
// partial, the line that says what "*" means. File and msg are aligned left,
// the numbers right; columns are two blanks apart; no line has trailing
// blanks. Widths count characters (UTF-8 sequences), not bytes. With
// nColumns above 0 (a terminal's width) a table wider than that is made to
// fit as far as it can: a long msg is cut to 24 characters, then the columns
// time(ms), min_seg, med_seg, max_seg, nseg and Len are left out, in that
// order, as far as needed, then msg and File are cut shorter (to 12 and 16).
// A cut text is marked with "...": msg at its end, File at its start. With
// nColumns 0 (not a terminal) the table is whole.
std::string FormatTable(const std::vector<BatchRow>& rows, int nColumns = 0);

// The line under the table when some row is partial.
inline constexpr char kPartialNote[] =
    "* partial: the value reached when the comparison was stopped or skipped\n";

}  // namespace zentor
