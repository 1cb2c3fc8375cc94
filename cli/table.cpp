// Formatting the table of rows: cells as the report writes them, widths from
// the widest cell of each column.
#include "cli/table.h"

#include <algorithm>
#include <cmath>

#include "cli/printable_text.h"
#include "support/format_text.h"

namespace zentor::cli {

namespace {

// Builds the cells of the header and of every row first, because a column's width is known only
// after its widest cell, and then pads and appends line by line. The header, the cells and the
// widths are matched by position alone, so a new column must be added at the same place in
// TableHeader and TableCells.
constexpr char kNotComputed[] = "-";

bool AlignedLeft(std::size_t nColumn, std::size_t nColumns) {
  return nColumn == 0 || nColumn == nColumns - 1;
}

void AppendLine(std::string& strTable, const std::vector<std::string>& cells,
                const std::vector<std::size_t>& widths) {
  std::string strLine;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) strLine += "  ";
    // widths[i] must be at least the cell's size, since the unsigned difference would wrap to a
    // huge count; FormatTable ensures it by taking the maximum over these same cells.
    const std::string strPad(widths[i] - cells[i].size(), ' ');
    strLine += AlignedLeft(i, cells.size()) ? cells[i] + strPad : strPad + cells[i];
  }
  // An empty last cell leaves its padding and the separator behind. If the line is all blanks, the
  // search gives npos, npos + 1 wraps to 0, and the whole line is erased.
  strLine.erase(strLine.find_last_not_of(' ') + 1);
  strTable += strLine;
  strTable += '\n';
}

// A share in the report's format, "-" when not computed, "*" after it when
// the row is partial.
std::string ShareCell(double dValue, bool bKnown, bool bPartial) {
  if (!bKnown || !std::isfinite(dValue)) return kNotComputed;
  return FormatText("%6.4lf", dValue) + (bPartial ? "*" : "");
}

}  // namespace

const std::vector<std::string>& TableHeader() {
  static const std::vector<std::string> header = {
      "File",     "Len",  "cc",      "src_shared", "tgt_shared", "cc_quick",
      "time(ms)", "nseg", "max_seg", "min_seg",    "med_seg",    "msg"};
  return header;
}

std::vector<std::string> TableCells(const BatchRow& row) {
  const bool bPartial = IsPartial(row);
  std::vector<std::string> cells;
  cells.reserve(TableHeader().size());
  cells.push_back(Printable(row.strFile));
  cells.push_back(HasLength(row) ? FormatText("%ld", static_cast<long>(row.nLength))
                                 : kNotComputed);
  cells.push_back(ShareCell(row.dCc, HasCc(row), bPartial));
  cells.push_back(ShareCell(row.dSrcShared, true, bPartial));
  cells.push_back(ShareCell(row.dTgtShared, true, bPartial));
  // The quick value never gets the star, even in a partial row.
  cells.push_back(ShareCell(row.dQuick, row.bQuickComputed, false));
  cells.push_back(FormatText("%ld", static_cast<long>(row.nTimeMs)));
  if (row.bFull) {
    cells.push_back(FormatText("%ld", static_cast<long>(row.nSegments)));
    cells.push_back(FormatText("%ld", static_cast<long>(row.nMaxSegment)));
    cells.push_back(FormatText("%ld", static_cast<long>(row.nMinSegment)));
    cells.push_back(FormatText("%3.1f", static_cast<double>(row.fMedianSegment)));
  } else {
    // Four dashes fill the segment columns, so that the message still lands in the twelfth.
    cells.insert(cells.end(), 4, kNotComputed);
  }
  cells.push_back(Printable(row.strMessage));
  return cells;
}

std::string FormatTable(const std::vector<BatchRow>& rows) {
  std::vector<std::vector<std::string>> lines;
  lines.push_back(TableHeader());
  for (const BatchRow& row : rows) lines.push_back(TableCells(row));
  std::vector<std::size_t> widths(TableHeader().size(), 0);
  for (const auto& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], cells[i].size());
  }
  std::string strTable;
  for (const auto& cells : lines) AppendLine(strTable, cells, widths);
  // The note follows the last line once, however many rows are partial.
  if (std::any_of(rows.begin(), rows.end(), IsPartial)) strTable += kPartialNote;
  return strTable;
}

}  // namespace zentor::cli
