// The two HTML pages in one frame (document start, the shared style and the
// page's own, the job, the data element, the script, the end), and the
// all-pairs page's pieces: families and order, strips, short names, and the
// names and order in its data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "report/file_groups.h"
#include "report/html_report.h"
#include "report/page_assets.h"
#include "report/pairs_page.h"
#include "report/short_name.h"

using namespace zentor;

namespace {

// Where each piece begins in the page; npos when it is missing.
std::vector<std::size_t> Places(const std::string& strPage,
                                const std::vector<std::string_view>& pieces) {
  std::vector<std::size_t> anPlace;
  for (const std::string_view piece : pieces) anPlace.push_back(strPage.find(piece));
  return anPlace;
}

TEST(PageFrame, BothPagesHoldTheSharedFrameAndTheirOwnPartsInOrder) {
  HtmlJob job;
  job.run.strSourceFile = "src.bin";
  job.run.nSourceLength = 10;
  CHtmlReport report(job);
  CPairsPage pairs(PairsPageJob{}, {"a", "b"}, {10, 20});
  PairRow pair;
  pair.nFileB = 1;
  pair.nLengthA = 10;
  pair.nLengthB = 20;
  pairs.AddPair(pair);

  struct Case {
    const char* pszWhat;
    std::string strPage;
    std::vector<std::string_view> pieces;  // in the order the page must hold them
  };
  const Case cases[] = {
      {"report page",
       report.Page(),
       {"<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Zentor "
        "report: "
        "src.bin</title>\n<style>\n",
        kPageCss, kReportPageCss, "</style>\n</head>\n<body>\n<h1>Zentor report</h1>",
        kReportPageSections, "<script type=\"application/json\" id=\"zentor-data\">{",
        "}</script>\n<script>\n", kReportPageScript, "</script>\n</body>\n</html>\n"}},
      {"all-pairs page",
       pairs.Page(),
       {"<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Zentor: "
        "every file against every other</title>\n<style>\n",
        kPageCss, kPairsPageCss,
        "</style>\n</head>\n<body>\n<h1>Zentor: every file against every other</h1>",
        kPairsPageSections, "<script type=\"application/json\" id=\"zentor-pairs\">{",
        "}</script>\n<script>\n", kPairsPageScript, "</script>\n</body>\n</html>\n"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::size_t> anPlace = Places(c.strPage, c.pieces);
    EXPECT_EQ(anPlace.front(), 0u) << c.pszWhat;
    for (std::size_t k = 1; k < anPlace.size(); ++k) {
      ASSERT_NE(anPlace[k], std::string::npos) << c.pszWhat << ": piece " << k;
      EXPECT_GE(anPlace[k], anPlace[k - 1] + c.pieces[k - 1].size())
          << c.pszWhat << ": piece " << k;
    }
    EXPECT_EQ(anPlace.back() + c.pieces.back().size(), c.strPage.size()) << c.pszWhat;
  }
  // Each script is whole: a strict function that runs at once.
  for (const std::string_view script : {kReportPageScript, kPairsPageScript}) {
    EXPECT_TRUE(script.starts_with("\"use strict\";\n(function () {\n"));
    EXPECT_TRUE(script.ends_with("})();\n"));
  }
}

TEST(FileGroups, FamiliesAtTheThresholdAndLinkedFilesSideBySide) {
  // 0-1 strongly, 1-2 strongly, 3-4 weakly, 5 alone.
  const FileGroups groups =
      GroupFiles(6, {{0, 1, 0.9}, {3, 4, 0.1}, {1, 2, 0.8}, {0, 5, 0.05}}, 0.5);
  ASSERT_EQ(groups.families.size(), 1u);
  EXPECT_EQ(groups.families[0].size(), 3u);
  std::vector<std::uint32_t> anPosition(6);
  for (std::uint32_t k = 0; k < 6; ++k) anPosition[groups.anOrder[k]] = k;
  EXPECT_EQ(std::abs(int(anPosition[0]) - int(anPosition[1])), 1);
  EXPECT_EQ(std::abs(int(anPosition[1]) - int(anPosition[2])), 1);
  EXPECT_EQ(std::abs(int(anPosition[3]) - int(anPosition[4])), 1);
  std::vector<std::uint32_t> sorted = groups.anOrder;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(StripPixels, StretchesBecomeThePixelsTheyTouch) {
  struct Case {
    std::vector<CoveredStretch> stretches;
    std::uint32_t nLength;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {{{0, 1000}}, 1000, {0, 10}},                  // the whole file
      {{{500, 1000}}, 1000, {5, 10}},                // the second half
      {{{0, 1}, {999, 1000}}, 1000, {0, 1, 9, 10}},  // one byte at each end: a pixel each
      {{{0, 150}, {160, 300}}, 1000, {0, 3}},        // sharing a pixel: merged
      {{}, 1000, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripPixels(c.stretches.data(), std::uint32_t(c.stretches.size()), c.nLength, 10),
              c.expected);
  }
}

TEST(ShortName, CutAtTheFoldersOrInTheMiddleOfTheOwnName) {
  struct Case {
    const char* pszName;
    std::size_t nMax;
    const char* pszExpected;
  };
  const Case cases[] = {
      {"short.txt", 9, "short.txt"},  // fits exactly
      // The folders' start goes; the file's own name stays whole.
      {"a/b/c/long-folder/name.txt", 14, "\u2026lder/name.txt"},
      // The own name alone is too long: its middle goes, the extension stays.
      {"dir/averyveryverylongname.txt", 12, "averyv\u2026e.txt"},
      {"averyveryverylongname.txt", 12, "averyv\u2026e.txt"},
      // Characters of two bytes count as one and are never cut apart.
      {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9.txt", 8,
       "\u00e9\u00e9\u00e9\u00e9\u2026txt"},
      {"dossier-\u00e9t\u00e9/\u00e9t\u00e9.txt", 10, "\u2026\u00e9/\u00e9t\u00e9.txt"},
      // A backslash ends a folder too.
      {"C:\\dir\\file.txt", 9, "\u2026file.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortName(c.pszName, c.nMax), c.pszExpected) << c.pszName;
  }
}

TEST(PairsPage, NamesStayInsideTheDataAndFilesWithoutAPairLeaveTheOrder) {
  // A name that would end the script element, one with HTML's special
  // characters, one with a byte that is not UTF-8, and a long one.
  const std::vector<std::string> astrNames = {"x</script><script>alert(1)</script>",
                                              "a&b \"q\" 'r'.txt",
                                              "bad\xFF"
                                              "byte.txt",
                                              "folder/" + std::string(20, 'n') + ".txt"};
  CPairsPage page(PairsPageJob{}, astrNames, {10, 20, 30, 40});
  PairRow pair;
  pair.nFileA = 1;
  pair.nFileB = 3;
  pair.nLengthA = 20;
  pair.nLengthB = 40;
  page.AddPair(pair);
  const std::string strPage = page.Page();
  const std::string strStart = "<script type=\"application/json\" id=\"zentor-pairs\">";
  const std::size_t nData = strPage.find(strStart) + strStart.size();
  const std::string strData = strPage.substr(nData, strPage.find("</script>", nData) - nData);
  EXPECT_EQ(strData.find('<'), std::string::npos) << strData;
  EXPECT_NE(strData.find("\"x\\u003c/script>\\u003cscript>alert(1)\\u003c/script>\""),
            std::string::npos);
  EXPECT_NE(strData.find("\"a&b \\\"q\\\" 'r'.txt\""), std::string::npos);
  EXPECT_NE(strData.find("\"bad\xEF\xBF\xBD"
                         "byte.txt\""),
            std::string::npos);
  EXPECT_EQ(strData.find('\xFF'), std::string::npos);
  // The long name (31 characters) with its label of 28.
  EXPECT_NE(strData.find(",40,\"\u2026er/" + std::string(20, 'n') + ".txt\"]"), std::string::npos)
      << strData;
  // Only files 1 and 3 have a pair: they alone are in the matrix's order.
  EXPECT_NE(strData.find("\"order\":[1,3],\n\"alone\":[0,2]"), std::string::npos) << strData;
}

}  // namespace
