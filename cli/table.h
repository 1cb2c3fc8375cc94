// The rows of a run as an aligned text table for the terminal: the report's
// columns and number formats, names on the left, numbers on the right.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace zentor::cli {

// The ten cells of a row as the report writes them: cc and cc_quick with
// "%6.4lf", med_seg with "%3.1f", the four statistics empty for a short row.
// Control characters in the name and the message become '?', so that a cell
// stays on its line and cannot steer the terminal.
std::vector<std::string> TableCells(const BatchRow& row);

// The header and one line per row. File and msg are aligned left, the
// numbers right; columns are two blanks apart; no line has trailing blanks.
// Widths count characters (UTF-8 sequences), not bytes. With nColumns above
// 0 (a terminal's width) a table wider than that is made to fit as far as
// it can: a long msg is cut to 24 characters, then the columns time(ms),
// min_seg, med_seg, max_seg, nseg and Len are left out, in that order, as
// far as needed, then msg and File are cut shorter (to 12 and 16). A cut
// text is marked with "...": msg at its end, File at its start. With
// nColumns 0 (not a terminal) the table is whole.
std::string FormatTable(const std::vector<BatchRow>& rows, int nColumns = 0);

}  // namespace zentor::cli
