// The table of rows: the report's number formats in each cell, "-" for every
// number that was not computed, a mark on partial numbers, alignment and
// names that could upset a terminal.
#include "report/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/batch/row_with_message.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor::FormatTable;
using zentor::kPartialNote;
using zentor::TableCells;

BatchRow FullRow() {
  BatchRow row;
  row.strFile = "sub/copy.txt";
  row.nLength = 270177;
  row.dCc = 0.03856;
  row.dQuick = 1.0;
  row.bQuickComputed = true;
  row.nTimeMs = 35;
  row.bFull = true;
  row.segments.nCount = 2;
  row.segments.nMax = 21;
  row.segments.nMin = 10;
  row.segments.fMedian = 15.5f;
  return row;
}

// A row as the batch run leaves it for a target that is not compared to the
// end: the report's placeholders in the numbers that were not computed.
BatchRow ShortRow(RowStatus status, double dCc, double dQuick, const char* pszMessage) {
  BatchRow row;
  row.strFile = "tiny.txt";
  row.nLength = 3;
  row.status = status;
  row.dCc = dCc;
  row.dQuick = dQuick;
  row.bQuickComputed = dQuick != -1.0;
  row.nTimeMs = 0;
  row.segments.nCount = 99;  // not shown: the row is short
  zentor_test::SetMessage(row, pszMessage);
  return row;
}

TEST(TableCells, ShowOnlyWhatWasComputedAndMarkWhatIsPartial) {
  BatchRow shared = FullRow();
  shared.dSrcShared = 0.75;
  shared.dTgtShared = 1.0 / 3.0;
  BatchRow failed = ShortRow(RowStatus::kFailed, -1.0, 1.0, "Unable to open file: x");
  failed.nLength = 0;
  failed.bQuickComputed = false;
  BatchRow stopped = ShortRow(RowStatus::kStopped, 0.00237, 0.5, "Stop requested.");
  stopped.dSrcShared = 0.5;
  const struct {
    const char* pszWhat;
    BatchRow row;
    std::vector<std::string> cells;
  } cases[] = {
      {"compared, shares not given",
       FullRow(),
       {"sub/copy.txt", "270177", "0.0386", "-", "-", "1.0000", "35", "2", "21", "10", "15.5", ""}},
      {"compared with shares",
       shared,
       {"sub/copy.txt", "270177", "0.0386", "0.7500", "0.3333", "1.0000", "35", "2", "21", "10",
        "15.5", ""}},
      {"filtered",
       ShortRow(RowStatus::kFiltered, -1.0, 0.123456, ""),
       {"tiny.txt", "3", "-", "-", "-", "0.1235", "0", "-", "-", "-", "-", ""}},
      {"shorter than the window",
       ShortRow(RowStatus::kCompared, 0.0, 0.0, "File size is less than compare window size."),
       {"tiny.txt", "3", "0.0000", "-", "-", "0.0000", "0", "-", "-", "-", "-",
        "File size is less than compare window size."}},
      {"could not be opened",
       failed,
       {"tiny.txt", "-", "-", "-", "-", "-", "0", "-", "-", "-", "-", "Unable to open file: x"}},
      {"stopped in the exact pass",
       stopped,
       {"tiny.txt", "3", "0.0024*", "0.5000*", "-", "0.5000", "0", "-", "-", "-", "-",
        "Stop requested."}},
      {"skipped in the quick pass",
       ShortRow(RowStatus::kSkipped, -1.0, -1.0, "File skipped."),
       {"tiny.txt", "3", "-", "-", "-", "-", "0", "-", "-", "-", "-", "File skipped."}},
  };
  for (const auto& c : cases) EXPECT_EQ(TableCells(c.row), c.cells) << c.pszWhat;
}

TEST(TableCells, NumberFormatsAtTheirEdges) {
  BatchRow row = FullRow();
  row.dCc = 1.0;
  row.dQuick = 0.0;
  row.dSrcShared = 0.99996;  // rounds up, as the report's numbers do
  row.segments.nCount = 0, row.segments.nMax = 0, row.segments.nMin = 0,
  row.segments.fMedian = 0.0f;
  row.nLength = 4294967295u;  // printed as the report prints it: through a long
  const auto cells = TableCells(row);
  EXPECT_EQ(cells[2], "1.0000");
  EXPECT_EQ(cells[3], "1.0000");
  EXPECT_EQ(cells[5], "0.0000");
  EXPECT_EQ(cells[10], "0.0");
  EXPECT_EQ(cells[1], std::to_string(static_cast<long>(row.nLength)));
}

TEST(TableCells, ControlCharactersBecomeQuestionMarks) {
  BatchRow row = ShortRow(RowStatus::kFailed, -1.0, 1.0, "Unable to open file: bad\r");
  row.strFile = "a\tb\nc\x1b[2Jd\x7f";
  const auto cells = TableCells(row);
  EXPECT_EQ(cells[0], "a?b?c?[2Jd?");
  EXPECT_EQ(cells[11], "Unable to open file: bad?");
}

TEST(FormatTable, ColumnsAreAligned) {
  const std::string strTable =
      FormatTable({FullRow(), ShortRow(RowStatus::kCompared, 0.0, 0.0,
                                       "File size is less than compare window size.")});
  const std::string strExpected =
      "File             Len      cc  src_shared  tgt_shared  cc_quick  time(ms)  nseg  max_seg  "
      "min_seg  med_seg  msg\n"
      "sub/copy.txt  270177  0.0386           -           -    1.0000        35     2       21  "
      "     10     15.5\n"
      "tiny.txt           3  0.0000           -           -    0.0000         0     -        -  "
      "      -        -  File size is less than compare window size.\n";
  EXPECT_EQ(strTable, strExpected);
}

TEST(FormatTable, WithoutRowsOnlyTheHeader) {
  EXPECT_EQ(FormatTable({}),
            "File  Len  cc  src_shared  tgt_shared  cc_quick  time(ms)  nseg  max_seg  min_seg  "
            "med_seg  msg\n");
}

TEST(FormatTable, APartialRowBringsTheNoteOnItsMark) {
  const BatchRow stopped = ShortRow(RowStatus::kStopped, 0.5, 0.5, "Stop requested.");
  const BatchRow stoppedEarly = ShortRow(RowStatus::kStopped, -1.0, -1.0, "Stop requested.");
  const std::string strPartial = FormatTable({FullRow(), stopped});
  EXPECT_EQ(strPartial.substr(strPartial.size() - std::string(kPartialNote).size()), kPartialNote);
  EXPECT_NE(strPartial.find("0.5000*"), std::string::npos);
  for (const auto& rows : {std::vector<BatchRow>{FullRow()}, std::vector<BatchRow>{stoppedEarly}}) {
    const std::string strTable = FormatTable(rows);
    EXPECT_EQ(strTable.find(kPartialNote), std::string::npos) << strTable;
    EXPECT_EQ(strTable.find('*'), std::string::npos) << strTable;
  }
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
  BatchRow longRow =
      ShortRow(RowStatus::kCompared, 0.0, 0.12345, "File size is less than compare window size.");
  longRow.strFile = "archive/2019/drafts/chapter-one-\xC3\xA9t\xC3\xA9-final.txt";
  const std::vector<BatchRow> rows = {FullRow(), longRow};
  const std::vector<std::string> all = {"File",       "Len",      "cc",       "src_shared",
                                        "tgt_shared", "cc_quick", "time(ms)", "nseg",
                                        "max_seg",    "min_seg",  "med_seg",  "msg"};
  struct Case {
    int nColumns;
    std::vector<std::string> names;
    bool bFits;
  };
  const Case cases[] = {
      {0, all, false},
      {400, all, true},
      {183, all, true},
      {182, all, true},  // msg a character shorter
      {143,
       {"File", "Len", "cc", "src_shared", "tgt_shared", "cc_quick", "nseg", "max_seg", "msg"},
       true},
      {123, {"File", "Len", "cc", "src_shared", "tgt_shared", "cc_quick", "msg"}, true},
      {103, {"File", "cc", "src_shared", "tgt_shared", "cc_quick", "msg"}, true},
      {73, {"File", "cc", "src_shared", "tgt_shared", "cc_quick", "msg"}, true},
      {20, {"File", "cc", "src_shared", "tgt_shared", "cc_quick", "msg"}, false},
  };
  const std::string strWhole = FormatTable(rows);
  EXPECT_EQ(LineWidths(strWhole)[2], 183u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nColumns);
    const std::string strTable = FormatTable(rows, c.nColumns);
    EXPECT_EQ(HeaderNames(strTable), c.names) << strTable;
    for (const std::size_t nWidth : LineWidths(strTable)) {
      if (c.bFits) {
        EXPECT_LE(nWidth, static_cast<std::size_t>(c.nColumns)) << strTable;
      }
    }
    if (c.nColumns == 0 || c.nColumns >= 183) {
      EXPECT_EQ(strTable, strWhole);
    }
  }
  // Cut short: msg at its end (to 24 characters first, while columns are
  // still left out), File at its start; a UTF-8 sequence stays whole.
  EXPECT_NE(FormatTable(rows, 123).find("  File size is less tha...\n"), std::string::npos);
  // The narrowest that fits: File at 16 characters, msg at 12.
  EXPECT_EQ(
      FormatTable(rows, 72),
      "File                  cc  src_shared  tgt_shared  cc_quick  msg\n"
      "sub/copy.txt      0.0386           -           -    1.0000\n"
      "...\xC3\xA9t\xC3\xA9-final.txt  0.0000           -           -    0.1235  File size...\n");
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
