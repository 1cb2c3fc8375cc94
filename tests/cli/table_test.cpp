// The table of rows: the report's number formats in each cell, empty
// statistics for short rows, alignment and names that could upset a terminal.
#include "cli/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor::cli::FormatTable;
using zentor::cli::TableCells;

BatchRow FullRow() {
  BatchRow row;
  row.strFile = "sub/copy.txt";
  row.nLength = 270177;
  row.dCc = 0.03856;
  row.dQuick = 1.0;
  row.nTimeMs = 35;
  row.bFull = true;
  row.nSegments = 2;
  row.nMaxSegment = 21;
  row.nMinSegment = 10;
  row.fMedianSegment = 15.5f;
  return row;
}

BatchRow ShortRow() {
  BatchRow row;
  row.strFile = "tiny.txt";
  row.nLength = 3;
  row.dCc = -1.0;
  row.dQuick = 0.123456;
  row.nTimeMs = 0;
  row.nSegments = 99;  // not shown: the row is short
  row.strMessage = "File size is less than compare window size.";
  return row;
}

TEST(TableCells, FullRowUsesTheReportFormats) {
  const std::vector<std::string> expected = {
      "sub/copy.txt", "270177", "0.0386", "1.0000", "35", "2", "21", "10", "15.5", ""};
  EXPECT_EQ(TableCells(FullRow()), expected);
}

TEST(TableCells, ShortRowLeavesTheStatisticsEmpty) {
  const std::vector<std::string> expected = {
      "tiny.txt", "3", "-1.0000", "0.1235", "0",
      "",         "",  "",        "",       "File size is less than compare window size."};
  EXPECT_EQ(TableCells(ShortRow()), expected);
}

TEST(TableCells, NumberFormatsAtTheirEdges) {
  BatchRow row = FullRow();
  row.dCc = 1.0;
  row.dQuick = 0.0;
  row.nSegments = 0, row.nMaxSegment = 0, row.nMinSegment = 0, row.fMedianSegment = 0.0f;
  row.nLength = 4294967295u;  // printed as the report prints it: through a long
  const auto cells = TableCells(row);
  EXPECT_EQ(cells[2], "1.0000");
  EXPECT_EQ(cells[3], "0.0000");
  EXPECT_EQ(cells[8], "0.0");
  EXPECT_EQ(cells[1], std::to_string(static_cast<long>(row.nLength)));
}

TEST(TableCells, ControlCharactersBecomeQuestionMarks) {
  BatchRow row = ShortRow();
  row.strFile = "a\tb\nc\x1b[2Jd\x7f";
  row.strMessage = "bad\r";
  const auto cells = TableCells(row);
  EXPECT_EQ(cells[0], "a?b?c?[2Jd?");
  EXPECT_EQ(cells[9], "bad?");
}

TEST(FormatTable, ColumnsAreAligned) {
  const std::string strTable = FormatTable({FullRow(), ShortRow()});
  const std::string strExpected =
      "File             Len       cc  cc_quick  time(ms)  nseg  max_seg  min_seg  med_seg  msg\n"
      "sub/copy.txt  270177   0.0386    1.0000        35     2       21       10     15.5\n"
      "tiny.txt           3  -1.0000    0.1235         0                                   "
      "File size is less than compare window size.\n";
  EXPECT_EQ(strTable, strExpected);
}

TEST(FormatTable, WithoutRowsOnlyTheHeader) {
  EXPECT_EQ(FormatTable({}),
            "File  Len  cc  cc_quick  time(ms)  nseg  max_seg  min_seg  med_seg  msg\n");
}

// The header's column names of a table.
std::vector<std::string> HeaderNames(const std::string& strTable) {
  std::vector<std::string> names;
  std::string strHeader = strTable.substr(0, strTable.find('\n'));
  for (std::size_t nStart = 0; nStart < strHeader.size();) {
    const std::size_t nEnd = std::min(strHeader.find(' ', nStart), strHeader.size());
    if (nEnd > nStart) names.push_back(strHeader.substr(nStart, nEnd - nStart));
    nStart = nEnd + 1;
  }
  return names;
}

// Characters of each line, a UTF-8 sequence counting once.
std::vector<std::size_t> LineWidths(const std::string& strTable) {
  std::vector<std::size_t> widths(1, 0);
  for (std::size_t i = 0; i + 1 < strTable.size(); ++i) {
    if (strTable[i] == '\n') {
      widths.push_back(0);
    } else if ((static_cast<unsigned char>(strTable[i]) & 0xC0) != 0x80) {
      ++widths.back();
    }
  }
  return widths;
}

// A terminal narrower than the table: the columns are left out in their order
// as far as needed, then msg and File are cut short (File keeps its end), and
// every line fits; without a width, or with room, the table is whole.
TEST(FormatTable, FitsTheTerminalsWidth) {
  BatchRow longRow = ShortRow();
  longRow.strFile = "archive/2019/drafts/chapter-one-\xC3\xA9t\xC3\xA9-final.txt";
  const std::vector<BatchRow> rows = {FullRow(), longRow};
  const std::vector<std::string> all = {"File", "Len",     "cc",      "cc_quick", "time(ms)",
                                        "nseg", "max_seg", "min_seg", "med_seg",  "msg"};
  struct Case {
    int nColumns;
    std::vector<std::string> names;
    bool bFits;
  };
  const Case cases[] = {
      {0, all, false},
      {400, all, true},
      {160, all, true},
      {159, all, true},  // msg a character shorter
      {120, {"File", "Len", "cc", "cc_quick", "nseg", "max_seg", "msg"}, true},
      {100, {"File", "Len", "cc", "cc_quick", "msg"}, true},
      {80, {"File", "cc", "cc_quick", "msg"}, true},
      {50, {"File", "cc", "cc_quick", "msg"}, true},
      {20, {"File", "cc", "cc_quick", "msg"}, false},
  };
  const std::string strWhole = FormatTable(rows);
  EXPECT_EQ(LineWidths(strWhole)[2], 160u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nColumns);
    const std::string strTable = FormatTable(rows, c.nColumns);
    EXPECT_EQ(HeaderNames(strTable), c.names) << strTable;
    for (const std::size_t nWidth : LineWidths(strTable)) {
      if (c.bFits) {
        EXPECT_LE(nWidth, static_cast<std::size_t>(c.nColumns)) << strTable;
      }
    }
    if (c.nColumns == 0 || c.nColumns >= 160) {
      EXPECT_EQ(strTable, strWhole);
    }
  }
  // Cut short: msg at its end (to 24 characters first, while columns are
  // still left out), File at its start; a UTF-8 sequence stays whole.
  EXPECT_NE(FormatTable(rows, 100).find("  File size is less tha...\n"), std::string::npos);
  EXPECT_EQ(FormatTable(rows, 50),
            "File                    cc  cc_quick  msg\n"
            "sub/copy.txt        0.0386    1.0000\n"
            "...-\xC3\xA9t\xC3\xA9-final.txt  -1.0000    0.1235  File size...\n");
}

// Widths count characters: a name of two-byte letters is padded as wide as
// an ASCII name of as many letters.
TEST(FormatTable, WidthsCountCharactersNotBytes) {
  BatchRow accented = FullRow();
  accented.strFile = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.txt";
  BatchRow plain = FullRow();
  plain.strFile = "abcd.txt";
  const std::vector<std::size_t> widths = LineWidths(FormatTable({accented, plain}));
  EXPECT_EQ(widths[1], widths[2]);
}

}  // namespace
