// What the command line says about a run's targets on standard error: the
// line of a failed target, the advice on the window and the summary.
#include "cli/run_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/row_with_message.h"
#include "tests/batch/window_size_of.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor::cli::FailureLine;
using zentor::cli::SummaryLine;
using zentor::cli::WindowAdvice;

// Builds a row whose fields agree with each other: bFull needs both the compared status and a cc
// of at least zero, so the default of -1 gives a row without statistics.
BatchRow Row(RowStatus status, double dCc = -1.0, std::uint32_t nSegments = 0) {
  BatchRow row;
  row.strFile = "t.bin";
  row.status = status;
  row.dCc = dCc;
  row.bFull = status == RowStatus::kCompared && dCc >= 0.0;
  row.segments.nCount = nSegments;
  return row;
}

// A system reason selects "cannot open" and stands in place of the row's message; without one the
// line says "cannot compare" and quotes the message. The name comes from strFile, with its tab
// turned into a question mark, so the path inside the message of the denied row does not show.
TEST(FailureLine, TheSystemsReasonElseTheRowsMessage) {
  BatchRow denied = Row(RowStatus::kFailed);
  denied.strFile = "sub/a\tb.bin";
  zentor_test::SetMessage(denied, "Unable to open file: dir/sub/a\tb.bin");
  denied.strSystemReason = "Permission denied";
  BatchRow large = Row(RowStatus::kFailed);
  zentor_test::SetMessage(large, "File is too large to compare (2 GiB or more): dir/t.bin");
  EXPECT_EQ(FailureLine(denied), "zentor: cannot open sub/a?b.bin: Permission denied\n");
  EXPECT_EQ(FailureLine(large),
            "zentor: cannot compare t.bin: File is too large to compare (2 GiB or more): "
            "dir/t.bin\n");
}

// The advice hangs on three things: a window above 64, at least one compared target besides the
// source itself, and no shared run in any such target that is not a copy.
TEST(WindowAdvice, OnlyWhenNoComparedTargetSharesAStretchAboveSixtyFour) {
  const std::string strAdvice =
      "zentor: no target shares a stretch of 1000 bytes with the source; a smaller --window "
      "finds shorter ones (32 to 64 suit text)\n";
  BatchRow tooShort = Row(RowStatus::kCompared, 0.0);
  tooShort.bFull = false;  // shorter than the window: a short row with cc 0
  // Against a source of 5000 bytes: a target that one run covers whole.
  const auto sharing = [](std::uint32_t nLength, std::uint32_t nLongest) {
    // Sharing is told by the number of runs and the longest run. A copy is as long as the source
    // and has one run over all of it: 5000 and 5000 here. A length of 6000, or a longest run of
    // 4999, makes it an ordinary target that shares something, and the advice is dropped.
    BatchRow row = Row(RowStatus::kCompared, 1.0, 1);
    row.nLength = nLength;
    row.segments.nMax = nLongest;
    return row;
  };
  // Same figures as a copy, but marked as the source's own file. Alone it brings no advice, since
  // nothing else was compared.
  BatchRow itself = sharing(5000, 5000);
  itself.bSourceItself = true;
  // The wording changes when the source or a copy is among the rows, because "no target shares"
  // would then be untrue.
  const std::string strAdviceBesideCopies =
      "zentor: no target apart from the source and its copies shares a stretch of 1000 bytes "
      "with the source; a smaller --window finds shorter ones (32 to 64 suit text)\n";
  // The stopped row has a cc of 0.5 and still does not hold the advice back, as its comparison was
  // not completed. The windows of 65 and 64 lie on either side of the limit.
  const struct {
    const char* pszWhat;
    std::vector<BatchRow> rows;
    std::int32_t nWindow;
    std::string strAdvice;
  } cases[] = {
      {"nothing shared", {Row(RowStatus::kCompared, 0.0), tooShort}, 1000, strAdvice},
      {"with targets not compared",
       {Row(RowStatus::kCompared, 0.0), Row(RowStatus::kFailed), Row(RowStatus::kFiltered),
        Row(RowStatus::kStopped, 0.5)},
       1000,
       strAdvice},
      {"a window of 65",
       {Row(RowStatus::kCompared, 0.0)},
       65,
       "zentor: no target shares a stretch of 65 bytes with the source; a smaller --window "
       "finds shorter ones (32 to 64 suit text)\n"},
      {"a window of 64", {Row(RowStatus::kCompared, 0.0)}, 64, ""},
      {"one target shares something",
       {Row(RowStatus::kCompared, 0.0), Row(RowStatus::kCompared, 0.1, 2)},
       1000,
       ""},
      // A run of exactly n bytes adds nothing to cc, yet it is shared.
      {"a run of exactly the window", {Row(RowStatus::kCompared, 0.0, 1)}, 1000, ""},
      {"nothing compared", {Row(RowStatus::kFailed), Row(RowStatus::kFiltered)}, 1000, ""},
      {"no rows", {}, 1000, ""},
      {"only the source itself and a copy share",
       {itself, sharing(5000, 5000), Row(RowStatus::kCompared, 0.0)},
       1000,
       strAdviceBesideCopies},
      {"the source itself and nothing else", {itself}, 1000, ""},
      // The source whole inside a longer file, or most of it in a file as long.
      {"a target that holds the source and more", {sharing(6000, 5000), tooShort}, 1000, ""},
      {"one run of nearly the whole source", {sharing(5000, 4999), tooShort}, 1000, ""},
  };
  for (const auto& c : cases) {
    // The last argument is the source's length, against which a target's length and longest run
    // are measured to recognise a copy.
    EXPECT_EQ(WindowAdvice(c.rows, zentor_test::WindowSizeOf(c.nWindow), 5000), c.strAdvice)
        << c.pszWhat;
  }
}

// The compared count is printed even at zero, while the other counts appear when they are above
// zero. Their order is fixed: the failed rows here lie on both sides of the filtered one and are
// still summed ahead of it.
TEST(SummaryLine, CountsEachStatusThatOccurred) {
  const BatchRow compared = Row(RowStatus::kCompared, 0.5, 1);
  // 117 compared rows and the three added below make up the 120 targets, so nothing is reported as
  // not reached.
  std::vector<BatchRow> mixed(117, compared);
  mixed.push_back(Row(RowStatus::kFailed));
  mixed.push_back(Row(RowStatus::kFiltered));
  mixed.push_back(Row(RowStatus::kFailed));
  const struct {
    const char* pszWhat;
    std::vector<BatchRow> rows;
    // Given apart from the rows because a stopped run has fewer rows than targets: 10 targets with
    // 3 rows leave 7 not reached. Files left out by name are not part of this number and follow
    // after a semicolon.
    std::size_t nTargets;
    long nLeftOut;
    std::string strLine;
  } cases[] = {
      {"mixed", mixed, 120, 0, "120 targets: 117 compared, 2 failed, 1 filtered\n"},
      {"one", {compared}, 1, 0, "1 target: 1 compared\n"},
      {"none compared", {Row(RowStatus::kFailed)}, 1, 0, "1 target: 0 compared, 1 failed\n"},
      {"stopped early",
       {compared, Row(RowStatus::kSkipped), Row(RowStatus::kStopped, 0.1)},
       10,
       0,
       "10 targets: 1 compared, 1 skipped, 1 stopped, 7 not reached\n"},
      // Files --filter left out are no targets: told apart from the quick filter's.
      {"files left out by the name filter",
       {compared, Row(RowStatus::kFiltered)},
       2,
       10,
       "2 targets: 1 compared, 1 filtered; 10 files left out by --filter\n"},
      {"one file left out",
       {compared},
       1,
       1,
       "1 target: 1 compared; 1 file left out by --filter\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SummaryLine(c.rows, c.nTargets, c.nLeftOut), c.strLine) << c.pszWhat;
  }
}

}  // namespace
