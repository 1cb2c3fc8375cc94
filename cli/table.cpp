// Formatting the table of rows: cells as the report writes them, widths from
// the widest cell of each column.
#include "cli/table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "cli/printable_text.h"
#include "support/format_text.h"

namespace zentor::cli {

namespace {

constexpr std::size_t kColumns = 10;
const std::array<const char*, kColumns> kHeader = {
    "File", "Len", "cc", "cc_quick", "time(ms)", "nseg", "max_seg", "min_seg", "med_seg", "msg"};

bool AlignedLeft(std::size_t nColumn) {
  return nColumn == 0 || nColumn == kColumns - 1;
}

void AppendLine(std::string& strTable, const std::vector<std::string>& cells,
                const std::array<std::size_t, kColumns>& widths) {
  std::string strLine;
  for (std::size_t i = 0; i < kColumns; ++i) {
    if (i > 0) strLine += "  ";
    const std::string strPad(widths[i] - cells[i].size(), ' ');
    strLine += AlignedLeft(i) ? cells[i] + strPad : strPad + cells[i];
  }
  strLine.erase(strLine.find_last_not_of(' ') + 1);
  strTable += strLine;
  strTable += '\n';
}

}  // namespace

// A target without an exact pass keeps the cc of -1.0000 on purpose, as the
// report writes it: the table and the file it names then read alike.
std::vector<std::string> TableCells(const BatchRow& row) {
  std::vector<std::string> cells;
  cells.reserve(kColumns);
  cells.push_back(Printable(row.strFile));
  cells.push_back(FormatText("%ld", static_cast<long>(row.nLength)));
  cells.push_back(FormatText("%6.4lf", row.dCc));
  cells.push_back(FormatText("%6.4lf", row.dQuick));
  cells.push_back(FormatText("%ld", static_cast<long>(row.nTimeMs)));
  if (row.bFull) {
    cells.push_back(FormatText("%ld", static_cast<long>(row.nSegments)));
    cells.push_back(FormatText("%ld", static_cast<long>(row.nMaxSegment)));
    cells.push_back(FormatText("%ld", static_cast<long>(row.nMinSegment)));
    cells.push_back(FormatText("%3.1f", static_cast<double>(row.fMedianSegment)));
  } else {
    cells.insert(cells.end(), 4, std::string());
  }
  cells.push_back(Printable(row.strMessage));
  return cells;
}

std::string FormatTable(const std::vector<BatchRow>& rows) {
  std::vector<std::vector<std::string>> lines;
  lines.emplace_back(kHeader.begin(), kHeader.end());
  for (const BatchRow& row : rows) lines.push_back(TableCells(row));
  std::array<std::size_t, kColumns> widths{};
  for (const auto& cells : lines) {
    for (std::size_t i = 0; i < kColumns; ++i) widths[i] = std::max(widths[i], cells[i].size());
  }
  std::string strTable;
  for (const auto& cells : lines) AppendLine(strTable, cells, widths);
  return strTable;
}

}  // namespace zentor::cli
