// Formatting the table of rows: cells as the report writes them, widths from
// the widest cell of each column, columns left out or cut short to fit a
// terminal.
#include "report/table.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "batch/outcome_words.h"
#include "report/printable_text.h"
#include "report/utf8_text.h"
#include "support/format_text.h"

namespace zentor {

namespace {

constexpr char kNotComputed[] = "-";

constexpr std::size_t kColumns = 12;
constexpr std::size_t kFileColumn = 0;
constexpr std::size_t kMessageColumn = kColumns - 1;
// The columns a narrow terminal does without, the first first: time(ms),
// min_seg, med_seg, max_seg, nseg, Len.
constexpr std::array<std::size_t, 6> kDropOrder = {6, 9, 10, 8, 7, 1};
// What a cut column keeps at least, the "..." included. A long message is
// cut to kShortMessage before any column is left out.
constexpr std::size_t kShortestFile = 16;
constexpr std::size_t kShortestMessage = 12;
constexpr std::size_t kShortMessage = 24;
const std::string kEllipsis = "...";

bool AlignedLeft(std::size_t nColumn) {
  return nColumn == kFileColumn || nColumn == kMessageColumn;
}

bool IsContinuationByte(char c) {
  return IsContinuation(static_cast<unsigned char>(c));
}

// Characters of a UTF-8 text: its bytes that do not continue a sequence.
std::size_t TextWidth(const std::string& strText) {
  return static_cast<std::size_t>(
      std::count_if(strText.begin(), strText.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The text cut to nWidth characters with "..." at the end (bKeepEnd: at the
// start, keeping the end), never inside a UTF-8 sequence.
std::string CutText(const std::string& strText, std::size_t nWidth, bool bKeepEnd) {
  const std::size_t nHave = TextWidth(strText);
  if (nHave <= nWidth) return strText;
  std::size_t nKeep = nWidth > kEllipsis.size() ? nWidth - kEllipsis.size() : 0;
  if (!bKeepEnd) {
    std::size_t nEnd = 0;
    for (; nEnd < strText.size(); ++nEnd) {
      if (!IsContinuationByte(strText[nEnd]) && nKeep-- == 0) break;
    }
    return strText.substr(0, nEnd) + kEllipsis;
  }
  std::size_t nStart = strText.size();
  while (nStart > 0 && nKeep > 0) {
    --nStart;
    if (!IsContinuationByte(strText[nStart])) --nKeep;
  }
  return kEllipsis + strText.substr(nStart);
}

struct Layout {
  std::array<std::size_t, kColumns> widths{};
  std::array<bool, kColumns> shown{};
};

std::size_t LineWidth(const Layout& layout) {
  std::size_t nWidth = 0, nShown = 0;
  for (std::size_t i = 0; i < kColumns; ++i) {
    if (!layout.shown[i]) continue;
    nWidth += layout.widths[i];
    ++nShown;
  }
  return nWidth + (nShown > 0 ? 2 * (nShown - 1) : 0);
}

// Narrows column i by as much of nExcess as it can give above nShortest.
void Narrow(Layout& layout, std::size_t i, std::size_t nShortest, std::size_t& nExcess) {
  if (layout.widths[i] <= nShortest) return;
  const std::size_t nGive = std::min(nExcess, layout.widths[i] - nShortest);
  layout.widths[i] -= nGive;
  nExcess -= nGive;
}

// The widths of the whole table; then, for a terminal narrower than that, a
// long message cut short, columns left out, and the two text columns
// narrowed further until it fits.
Layout FitLayout(const std::vector<std::vector<std::string>>& lines, std::size_t nLimit) {
  Layout layout;
  layout.shown.fill(true);
  for (const auto& cells : lines) {
    for (std::size_t i = 0; i < kColumns; ++i) {
      layout.widths[i] = std::max(layout.widths[i], TextWidth(cells[i]));
    }
  }
  if (nLimit == 0 || LineWidth(layout) <= nLimit) return layout;
  std::size_t nExcess = LineWidth(layout) - nLimit;
  Narrow(layout, kMessageColumn, kShortMessage, nExcess);
  for (std::size_t k = 0; k < kDropOrder.size() && LineWidth(layout) > nLimit; ++k) {
    layout.shown[kDropOrder[k]] = false;
  }
  const std::size_t nWidth = LineWidth(layout);
  if (nWidth <= nLimit) return layout;
  nExcess = nWidth - nLimit;
  Narrow(layout, kMessageColumn, kShortestMessage, nExcess);
  Narrow(layout, kFileColumn, kShortestFile, nExcess);
  return layout;
}

void AppendLine(std::string& strTable, const std::vector<std::string>& cells,
                const Layout& layout) {
  std::string strLine;
  bool bFirst = true;
  for (std::size_t i = 0; i < kColumns; ++i) {
    if (!layout.shown[i]) continue;
    if (!bFirst) strLine += "  ";
    bFirst = false;
    const std::string strCell = CutText(cells[i], layout.widths[i], i == kFileColumn);
    const std::string strPad(layout.widths[i] - TextWidth(strCell), ' ');
    strLine += AlignedLeft(i) ? strCell + strPad : strPad + strCell;
  }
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
  cells.push_back(ShareCell(row.dQuick, row.bQuickComputed, false));
  cells.push_back(FormatText("%ld", static_cast<long>(row.nTimeMs)));
  if (row.bFull) {
    cells.push_back(FormatText("%ld", static_cast<long>(row.segments.nCount)));
    cells.push_back(FormatText("%ld", static_cast<long>(row.segments.nMax)));
    cells.push_back(FormatText("%ld", static_cast<long>(row.segments.nMin)));
    cells.push_back(FormatText("%3.1f", static_cast<double>(row.segments.fMedian)));
  } else {
    cells.insert(cells.end(), 4, kNotComputed);
  }
  cells.push_back(Printable(RowMessage(row)));
  return cells;
}

std::string FormatTable(const std::vector<BatchRow>& rows, int nColumns) {
  std::vector<std::vector<std::string>> lines;
  lines.push_back(TableHeader());
  for (const BatchRow& row : rows) lines.push_back(TableCells(row));
  const Layout layout = FitLayout(lines, nColumns > 0 ? static_cast<std::size_t>(nColumns) : 0);
  std::string strTable;
  for (const auto& cells : lines) AppendLine(strTable, cells, layout);
  if (std::any_of(rows.begin(), rows.end(), IsPartial)) strTable += kPartialNote;
  return strTable;
}

}  // namespace zentor
