// The table of rows: the report's number formats in each cell, empty
// statistics for short rows, alignment and names that could upset a terminal.
#include "cli/table.h"

#include <gtest/gtest.h>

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

}  // namespace
