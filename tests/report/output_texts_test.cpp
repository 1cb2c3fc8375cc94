// How names and rows look in the outputs beyond the table: UTF-8 repaired
// byte by byte, JSON strings and rows, HTML text, and the lines of the list
// of shared runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/html_report.h"
#include "report/json_rows.h"
#include "report/segments_file.h"
#include "report/utf8_text.h"
#include "support/text_string.h"
#include "tests/batch/row_with_message.h"

using namespace zentor;  // the engine and batch names under test

namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes. Being a std::string, it can be
// joined to literals with + in the tables below.
const std::string kFffd = "\xEF\xBF\xBD";

// One row of a conversion table: the input, the exact output expected, and a label that is printed
// when they differ.
struct TextCase {
  const char* pszWhat;
  std::string strIn;
  std::string strOut;
};

// The replacement is counted per byte, not per broken sequence: the surrogate ED A0 80 gives three
// marks. A byte that breaks off a sequence is not swallowed with it: in E2 82 'z' the two stray
// bytes become marks and the z stays.
TEST(ValidUtf8, KeepsSequencesAndReplacesEveryStrayByte) {
  const TextCase cases[] = {
      {"ASCII", "plain.txt", "plain.txt"},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"a Latin-1 byte", "caf\xE9.txt", "caf" + kFffd + ".txt"},
      {"a lone continuation byte", "a\x80z", "a" + kFffd + "z"},
      {"an overlong form", "\xC0\xAF", kFffd + kFffd},
      {"a surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
      {"cut short at the end", "x\xE2\x82", "x" + kFffd + kFffd},
      {"cut short by ASCII", "\xE2\x82z", kFffd + kFffd + "z"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(ValidUtf8(c.strIn), c.strOut) << c.pszWhat;
}

// The expected texts include the enclosing quotes, so an empty input gives two quote characters.
// Delete (0x7f) is escaped like the control characters, although JSON itself demands that only
// below 0x20.
TEST(JsonString, EscapesWhatJsonMustAndRepairsUtf8) {
  const TextCase cases[] = {
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"line ends and tab", "a\tb\nc\rd", R"("a\tb\nc\rd")"},
      {"other control characters", std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
      {"markup stays", "<a&b>'", R"("<a&b>'")"},
      {"invalid byte", "\xFFx", "\"" + kFffd + "x\""},
      {"empty", "", R"("")"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(JsonString(c.strIn), c.strOut) << c.pszWhat;
}

// Control characters become visible symbols at 0x2400 plus their code: tab 0x09 gives 0x2409 and
// line feed 0x0A gives 0x240A. Delete falls outside that rule and has its own symbol, 0x2421.
TEST(HtmlText, EscapesMarkupAndShowsControlCharacters) {
  const TextCase cases[] = {
      {"markup", "<a href=\"x\">&'", "&lt;a href=&quot;x&quot;&gt;&amp;&#39;"},
      {"tab and line end", "a\tb\n", "a&#x2409;b&#x240A;"},
      {"delete", "\x7f", "&#x2421;"},
      {"invalid byte", "\xFE", kFffd},
      {"UTF-8 stays", "\xC3\xA9", "\xC3\xA9"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(HtmlText(c.strIn), c.strOut) << c.pszWhat;
}

// Builds the row that the JSON and page tests vary. A dCc of -1 stands for no exact result and,
// unless bFull is set, makes the row filtered. The file name holds quotes that need escaping.
BatchRow Row(bool bFull, double dCc) {
  BatchRow row;
  row.strFile = "sub/\"a\".txt";
  // The largest 32-bit unsigned value: a column printed as signed would show -1.
  row.nLength = 4294967295u;
  row.dCc = dCc;
  row.dQuick = 0.125;
  row.bQuickComputed = true;
  row.nTimeMs = 7;
  row.bFull = bFull;
  row.status = bFull || dCc != -1.0 ? RowStatus::kCompared : RowStatus::kFiltered;
  // Filled in even when bFull is false, so the null statistics expected for such rows must come
  // from the flag and not from empty fields.
  row.segments.nCount = 2, row.segments.nMax = 30, row.segments.nMin = 20,
  row.segments.fMedian = 25.5f;
  return row;
}

// Null has a different trigger in different columns: cc at -1 or NaN, the two shares while they
// are not set, cc_quick when bQuickComputed is false, and the four statistics when bFull is false.
TEST(JsonRow, EveryColumnWithNullWhereNothingWasComputed) {
  BatchRow shared = Row(true, 0.1);
  shared.dSrcShared = 0.25;
  shared.dTgtShared = 1.0;
  BatchRow failed = Row(false, -1.0);
  failed.status = RowStatus::kFailed;
  failed.nLength = 0;
  // A plausible value next to a false flag: cc_quick must still come out as null, so the flag
  // decides and not the number.
  failed.dQuick = 1.0;
  failed.bQuickComputed = false;
  // The value reached before the stop is printed as cc, and the stopped status is what turns
  // "partial" to true.
  BatchRow stopped = Row(false, 0.0024);
  stopped.status = RowStatus::kStopped;
  // Unlike the failed row, this one keeps its length, so Len stays a number while both results are
  // null.
  BatchRow skipped = Row(false, -1.0);
  skipped.status = RowStatus::kSkipped;
  skipped.dQuick = -1.0;
  skipped.bQuickComputed = false;
  // The stretch of columns shared by the rows without statistics; it runs from nseg through the
  // empty msg, so the status follows directly.
  const std::string strNoStatistics =
      R"("nseg":null,"max_seg":null,"min_seg":null,"med_seg":null,"msg":"",)";
  // Whole lines are compared, so the order of the columns, the number format (1.0 is written as 1)
  // and the closing line feed are all fixed here.
  const struct {
    const char* pszWhat;
    BatchRow row;
    std::string strLine;
  } cases[] = {
      {"full row", Row(true, 0.1),
       R"j({"File":"sub/\"a\".txt","Len":4294967295,"cc":0.1,"src_shared":null,)j"
       R"j("tgt_shared":null,"cc_quick":0.125,"time_ms":7,)j"
       R"("nseg":2,"max_seg":30,"min_seg":20,"med_seg":25.5,"msg":"",)"
       R"("status":"compared","partial":false})"
       "\n"},
      {"full row with shares", shared,
       R"j({"File":"sub/\"a\".txt","Len":4294967295,"cc":0.1,"src_shared":0.25,)j"
       R"j("tgt_shared":1,"cc_quick":0.125,"time_ms":7,)j"
       R"("nseg":2,"max_seg":30,"min_seg":20,"med_seg":25.5,"msg":"",)"
       R"("status":"compared","partial":false})"
       "\n"},
      {"exact pass skipped", Row(false, -1.0),
       R"j({"File":"sub/\"a\".txt","Len":4294967295,"cc":null,"src_shared":null,)j"
       R"j("tgt_shared":null,"cc_quick":0.125,"time_ms":7,)j"
       R"("nseg":null,"max_seg":null,"min_seg":null,"med_seg":null,"msg":"",)"
       R"("status":"filtered","partial":false})"
       "\n"},
      {"exact pass filtered out", Row(false, -1.0),
       R"j({"File":"sub/\"a\".txt","Len":4294967295,"cc":null,"src_shared":null,)j"
       R"j("tgt_shared":null,"cc_quick":0.125,"time_ms":7,)j" +
           strNoStatistics + R"("status":"filtered","partial":false})" + "\n"},
      {"no number", Row(true, std::nan("")),
       R"j({"File":"sub/\"a\".txt","Len":4294967295,"cc":null,"src_shared":null,)j"
       R"j("tgt_shared":null,"cc_quick":0.125,"time_ms":7,)j"
       R"("nseg":2,"max_seg":30,"min_seg":20,"med_seg":25.5,"msg":"",)"
       R"("status":"compared","partial":false})"
       "\n"},
      {"could not be opened: no length, no cc_quick", failed,
       R"j({"File":"sub/\"a\".txt","Len":null,"cc":null,"src_shared":null,)j"
       R"j("tgt_shared":null,"cc_quick":null,"time_ms":7,)j" +
           strNoStatistics + R"("status":"failed","partial":false})" + "\n"},
      {"stopped in the exact pass: partial", stopped,
       R"j({"File":"sub/\"a\".txt","Len":4294967295,"cc":0.0024,"src_shared":null,)j"
       R"j("tgt_shared":null,"cc_quick":0.125,"time_ms":7,)j" +
           strNoStatistics + R"("status":"stopped","partial":true})" + "\n"},
      {"skipped in the quick pass", skipped,
       R"j({"File":"sub/\"a\".txt","Len":4294967295,"cc":null,"src_shared":null,)j"
       R"j("tgt_shared":null,"cc_quick":null,"time_ms":7,)j" +
           strNoStatistics + R"("status":"skipped","partial":false})" + "\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(JsonRow(c.row), c.strLine) << c.pszWhat;
  // One third has no finite decimal form; the 16 digits expected below are the fewest that read
  // back as the same double.
  BatchRow row = Row(false, 1.0 / 3.0);
  zentor_test::SetMessage(row, "Unable to open file: x");
  const std::string strLine = JsonRow(row);
  EXPECT_NE(strLine.find(R"("cc":0.3333333333333333,)"), std::string::npos)
      << "shortest exact form";
  EXPECT_NE(strLine.find(R"("msg":"Unable to open file: x",)"), std::string::npos);
}

// Tabs separate the fields, so a tab in a name matters: with POSIX path rules it is written as a
// question mark, otherwise the name is left as it is. Without runs the result is empty, with no
// line for the name alone.
TEST(SegmentLines, OneLinePerRunWithTheNameAsTheReportWritesIt) {
  // The second source offset is above 2147483647, the largest signed 32-bit value, and must still
  // print as a positive number.
  const std::vector<SharedRun> runs = {{0, 10, 64}, {4000000000u, 7, 100}};
  const std::string strName = zentor::kNativePathForm == zentor::PathForm::Posix ? "a?b" : "a\tb";
  EXPECT_EQ(SegmentLines("a\tb", runs),
            strName + "\t0\t10\t64\n" + strName + "\t4000000000\t7\t100\n");
  EXPECT_EQ(SegmentLines("x", {}), "");
}

// The part of the page between the first of one mark and the next other.
std::string Between(const std::string& strPage, const std::string& strFrom,
                    const std::string& strTo) {
  const std::size_t nStart = strPage.find(strFrom);
  // A text that no expected value equals, so a missing mark fails the comparison readably instead
  // of making substr throw.
  if (nStart == std::string::npos) return "<missing>";
  // The search starts behind the first mark, so that the mark's own characters cannot count as the
  // end. If the end mark is missing, the length is cut to what is left and the rest of the page is
  // returned.
  const std::size_t nEnd = strPage.find(strTo, nStart + strFrom.size());
  return strPage.substr(nStart + strFrom.size(), nEnd - nStart - strFrom.size());
}

// The strip's data of one row: the part of the page between "s": and ,"d".
std::string StripOf(const std::string& strPage) {
  // Between stops at the first match, so on a page with several rows this is the strip of the
  // first one.
  return Between(strPage, "{\"s\":", ",\"d\":");
}

// With 4000 source bytes, each of the 400 pixels of a strip holds 10 bytes:
// runs that share a pixel become one stretch, runs a pixel apart stay apart.
TEST(HtmlReport, RunsFinerThanAPixelAreMerged) {
  HtmlJob job;
  job.run.nSourceLength = 4000;
  // A run is source start, target start and length. A single run gives [1, first pixel, end pixel,
  // source start, target start, length]; a merged stretch gives [count, first pixel, end pixel,
  // source begin, source end]. Start pixels round down and end pixels up: bytes 0 to 64 take
  // pixels 0 to 7, the end excluded, and 64 to 134 start at pixel 6, so they merge. A run starting
  // at byte 80 begins at pixel 8, leaving pixel 7 blank.
  const struct {
    const char* pszWhat;
    std::vector<SharedRun> runs;
    std::string strStrip;
  } cases[] = {
      {"second half", {{2000, 0, 2000}}, "[[1,200,400,2000,0,2000]]"},
      {"three runs in two pixels", {{0, 5, 64}, {64, 100, 70}, {134, 300, 66}}, "[[3,0,20,0,200]]"},
      {"a pixel apart", {{0, 0, 64}, {80, 90, 64}}, "[[1,0,7,0,0,64],[1,8,15,80,90,64]]"},
      {"nothing", {}, "[]"},
  };
  for (const auto& c : cases) {
    // A new report for each case, because StripOf would otherwise keep finding the row of the
    // first case.
    CHtmlReport report(job);
    BatchRow row = Row(true, 0.5);
    row.nLength = 4000;
    report.AddRow(row, c.runs);
    EXPECT_EQ(StripOf(report.Page()), c.strStrip) << c.pszWhat;
  }
}

// The stretches that shared windows cover, merged where they share a pixel:
// [first pixel, end pixel, source begin, source end], at least a pixel wide.
TEST(HtmlReport, CoveredStretchesFinerThanAPixelAreMerged) {
  HtmlJob job;
  job.run.nSourceLength = 4000;
  // A span is begin and end, not begin and length. Bytes 0 to 104 reach into pixel 10, where the
  // span from 105 starts, so the two merge; ending at 100 the first stops at the edge of pixel 10
  // and they stay apart. The single byte at 2000 still gets a whole pixel, 200 to 201.
  const struct {
    const char* pszWhat;
    std::vector<SharedSpan> spans;
    std::string strSpans;
  } cases[] = {
      {"two in one pixel", {{0, 104}, {105, 300}}, "[[0,30,0,300]]"},
      {"two that meet at a pixel's edge", {{0, 100}, {105, 300}}, "[[0,10,0,100],[10,30,105,300]]"},
      {"one byte", {{2000, 2001}}, "[[200,201,2000,2001]]"},
      {"the last bytes", {{3990, 4000}}, "[[399,400,3990,4000]]"},
      {"a pixel apart", {{0, 10}, {20, 30}}, "[[0,1,0,10],[2,3,20,30]]"},
      {"nothing", {}, "[]"},
  };
  for (const auto& c : cases) {
    CHtmlReport report(job);
    // No runs are passed, so the "c" list must be built from the spans alone.
    report.AddRow(Row(true, 0.5), {}, c.spans);
    EXPECT_EQ(Between(report.Page(), ",\"c\":", "}"), c.strSpans) << c.pszWhat;
  }
}

// A target that is the source itself shows its own strip but counts toward
// no coverage of the overview, and the page says how many were left out.
TEST(HtmlReport, TheSourceItselfIsLeftOutOfTheOverview) {
  HtmlJob job;
  job.run.nSourceLength = 4000;
  CHtmlReport report(job);
  BatchRow row = Row(true, 1.0);
  // The last argument marks the row as the source itself. Its span covers all 4000 bytes, so if it
  // were counted, the first half of the overview would not be zero.
  report.AddRow(row, {{0, 0, 4000}}, {{0, 4000}}, true);
  report.AddRow(row, {{2000, 0, 2000}}, {{2000, 4000}}, false);
  const std::string strPage = report.Page();
  // One number per pixel: the other row covers bytes 2000 to 4000, so pixels 0 to 199 expect 0 and
  // pixels 200 to 399 expect 1.
  std::string strCover;
  for (int i = 0; i < 400; ++i) {
    if (i > 0) strCover += ',';
    strCover += i < 200 ? '0' : '1';
  }
  EXPECT_EQ(Between(strPage, "\"cover\":[", "]"), strCover);
  EXPECT_NE(strPage.find("\"self\":1,"), std::string::npos);
  EXPECT_EQ(StripOf(strPage), "[[1,0,400,0,0,4000]]") << "its own strip is whole";
  EXPECT_NE(strPage.find("<small>the source itself</small>"), std::string::npos);
}

TEST(HtmlReport, NamesAndTheJobAreEscaped) {
  HtmlJob job;
  job.run.strSourceFile = "<src>&.txt";
  job.run.strDirectory = "dir\t\"q\"";
  job.run.nSourceLength = 100;
  CHtmlReport report(job);
  BatchRow row = Row(false, -1.0);
  // The name closes a script element, opens a tag and ends in a byte that is not UTF-8, so one
  // string tests both the escaping and the repair.
  row.strFile = "</script><b>\xFF";
  report.AddRow(row, {});
  const std::string strPage = report.Page();
  // Absence alone would also hold for a page that dropped the names, so the escaped forms are
  // looked for as well. The folder name shows its tab as a symbol and its quotes as entities.
  EXPECT_EQ(strPage.find("<b>"), std::string::npos);
  EXPECT_EQ(strPage.find("<src>"), std::string::npos);
  EXPECT_NE(strPage.find("&lt;/script&gt;&lt;b&gt;" + kFffd), std::string::npos);
  EXPECT_NE(strPage.find("&lt;src&gt;&amp;.txt"), std::string::npos);
  EXPECT_NE(strPage.find("dir&#x2409;&quot;q&quot;"), std::string::npos);
}

}  // namespace
