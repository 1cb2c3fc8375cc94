// The zentor program's outputs beyond the table: the list of shared runs
// agrees with the rows and with the bytes of the files, whatever the number
// of jobs; the rows as JSON Lines carry the report's values; and an output
// that cannot be created is refused before the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/zentor_program_fixture.h"

namespace {

namespace fs = std::filesystem;
using zentor_test::Lines;
using zentor_test::ProgramRun;
using zentor_test::ReadFile;
using zentor_test::Split;
using zentor_test::WriteFile;
using zentor_test::ZentorProgramTest;

constexpr std::uint32_t kWindow = 64;

struct SharedRunLine {
  std::uint32_t nSource, nTarget, nLength;
};

// A text in double quotes, built up by appending (a "..." + temporary sum
// trips a false overlap warning of the optimised cross build).
std::string Quoted(const std::string& strText) {
  std::string strQuoted(1, '"');
  strQuoted += strText;
  strQuoted += '"';
  return strQuoted;
}

// The value of a key of a JSON object on one line, as written.
std::string JsonValue(const std::string& strLine, const std::string& strKey) {
  std::smatch match;
  std::string strPattern = Quoted(std::regex_replace(strKey, std::regex(R"([()])"), R"(\$&)"));
  strPattern += R"(:("(?:[^"\\]|\\.)*"|[^,}]*))";
  const std::regex pattern(strPattern);
  return std::regex_search(strLine, match, pattern) ? match[1].str() : "<missing>";
}

std::string Median(std::vector<std::uint32_t> lengths) {
  std::sort(lengths.begin(), lengths.end());
  const float p = (static_cast<float>(lengths.size()) - 1.0f) * 0.5f;
  const auto lo = static_cast<std::size_t>(p);
  const std::size_t hi = std::min(lo + 1, lengths.size() - 1);
  const float f = static_cast<float>(lengths[lo]) +
                  static_cast<float>(lengths[hi] - lengths[lo]) * (p - static_cast<float>(lo));
  char szMedian[32];
  std::snprintf(szMedian, sizeof szMedian, "%3.1f", static_cast<double>(f));
  return szMedian;
}

class ZentorOutputsTest : public ZentorProgramTest {
 protected:
  void SetUp() override {
    ZentorProgramTest::SetUp();
    const std::string strSource = ReadFile(m_strSource);
    // Pieces in another order, one of them twice, between filler.
    WriteFile(fs::path(m_strDirectory) / "pieces.bin",
              strSource.substr(40000, 3000) + std::string(100, '#') + strSource.substr(5000, 700) +
                  "##" + strSource.substr(40000, 3000) + "#" + strSource.substr(60000, 5536));
  }

  // The list of runs by target, in the order of the list; checks its header.
  std::vector<std::pair<std::string, std::vector<SharedRunLine>>> ReadSegments() {
    const std::vector<std::string> lines = Lines(ReadFile(m_strSegments));
    std::vector<std::pair<std::string, std::vector<SharedRunLine>>> targets;
    EXPECT_FALSE(lines.empty());
    if (lines.empty()) return targets;
    EXPECT_EQ(lines[0], "File\tsource_offset\ttarget_offset\tlength");
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> fields = Split(lines[i], '\t');
      EXPECT_EQ(fields.size(), 4u) << lines[i];
      if (fields.size() != 4) continue;
      if (targets.empty() || targets.back().first != fields[0]) targets.push_back({fields[0], {}});
      targets.back().second.push_back({static_cast<std::uint32_t>(std::stoul(fields[1])),
                                       static_cast<std::uint32_t>(std::stoul(fields[2])),
                                       static_cast<std::uint32_t>(std::stoul(fields[3]))});
    }
    return targets;
  }

  std::string m_strOutput = m_folder / "report.txt";
  std::string m_strSegments = m_folder / "segments.txt";
};

// For every target, its runs against its row and its bytes: count, longest,
// shortest and median as in the row; each run inside both files with equal
// bytes; no window start covered twice; and the covered window starts, less
// the one that found each run, over the source's windows give cc exactly.
TEST_F(ZentorOutputsTest, SegmentsAgreeWithTheRowsAndTheBytes) {
  const std::string strSource = ReadFile(m_strSource);
  const auto nWindows = static_cast<std::uint32_t>(strSource.size()) - kWindow;
  std::string strOneJob;  // the list of runs of one job, which three jobs must equal
  for (const char* pszJobs : {"1", "3"}) {
    SCOPED_TRACE(pszJobs);
    const ProgramRun run =
        Run({"--subfolders", "--window", "64", "--jobs", pszJobs, "--json", "--segments",
             m_strSegments, "--output", m_strOutput, m_strSource, m_strDirectory});
    ASSERT_EQ(run.end.nExitStatus, 0) << run.strErr;
    const std::vector<std::string> report = Lines(ReadFile(m_strOutput));
    const std::vector<std::string> json = Lines(run.strOut, false);
    ASSERT_EQ(json.size() + 9, report.size());
    std::map<std::string, std::vector<SharedRunLine>> byTarget;
    std::vector<std::string> order;
    for (const auto& [strFile, runs] : ReadSegments()) {
      EXPECT_EQ(byTarget.count(strFile), 0u) << strFile << ": its runs stand together";
      byTarget[strFile] = runs;
      order.push_back(strFile);
    }
    std::vector<std::string> wantOrder;
    for (std::size_t i = 0; i < json.size(); ++i) {
      const std::vector<std::string> row = Split(report[9 + i], '\t');
      ASSERT_EQ(row.size(), 10u);
      const std::vector<SharedRunLine>& runs = byTarget[row[0]];
      if (row[5].empty() || row[5] == "0") {
        EXPECT_TRUE(runs.empty()) << row[0];
        continue;
      }
      wantOrder.push_back(row[0]);
      SCOPED_TRACE(row[0]);
      const std::string strTarget = ReadFile(fs::path(m_strDirectory) / row[0]);
      std::vector<std::uint32_t> lengths;
      std::vector<bool> covered(nWindows + 1, false);
      std::uint64_t nCounted = 0;
      for (std::size_t k = 0; k < runs.size(); ++k) {
        const SharedRunLine& r = runs[k];
        if (k > 0) {
          EXPECT_LT(runs[k - 1].nSource, r.nSource) << "by source offset";
        }
        ASSERT_GE(r.nLength, kWindow);
        ASSERT_LE(std::uint64_t{r.nSource} + r.nLength, strSource.size());
        ASSERT_LE(std::uint64_t{r.nTarget} + r.nLength, strTarget.size());
        EXPECT_EQ(strSource.compare(r.nSource, r.nLength, strTarget, r.nTarget, r.nLength), 0);
        for (std::uint32_t p = r.nSource; p <= r.nSource + r.nLength - kWindow; ++p) {
          EXPECT_FALSE(covered[p]) << "window start " << p << " covered twice";
          covered[p] = true;
        }
        nCounted += r.nLength - kWindow;
        lengths.push_back(r.nLength);
      }
      EXPECT_EQ(std::to_string(runs.size()), row[5]);
      EXPECT_EQ(std::to_string(*std::max_element(lengths.begin(), lengths.end())), row[6]);
      EXPECT_EQ(std::to_string(*std::min_element(lengths.begin(), lengths.end())), row[7]);
      EXPECT_EQ(Median(lengths), row[8]);
      const double dCc = static_cast<double>(nCounted) / nWindows;
      EXPECT_EQ(std::stod(JsonValue(json[i], "cc")), dCc) << json[i];
    }
    EXPECT_EQ(order, wantOrder) << "targets in the order of the rows";
    EXPECT_EQ(byTarget["pieces.bin"].size(), 3u);
    if (strOneJob.empty()) {
      strOneJob = ReadFile(m_strSegments);
    } else {
      EXPECT_EQ(ReadFile(m_strSegments), strOneJob) << "the same runs in the same order";
    }
  }
}

// Each JSON line against its report row: the same values (cc and cc_quick as
// the report rounds them), null where the report leaves a cell empty or the
// exact pass did not run; standard output holds nothing else.
TEST_F(ZentorOutputsTest, JsonRowsCarryTheReportsValues) {
  const ProgramRun run = Run(
      {"--json", "--quick-filter", "0.5", "--output", m_strOutput, m_strSource, m_strDirectory});
  ASSERT_EQ(run.end.nExitStatus, 0) << run.strErr;
  EXPECT_NE(run.strErr.find("Report: " + m_strOutput + "\n"), std::string::npos) << run.strErr;
  const std::vector<std::string> report = Lines(ReadFile(m_strOutput));
  const std::vector<std::string> json = Lines(run.strOut, false);
  ASSERT_EQ(json.size() + 9, report.size()) << run.strOut;
  const std::vector<std::string> keys = Split(report[8], '\t');
  bool bSkipped = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    SCOPED_TRACE(json[i]);
    EXPECT_EQ(json[i].front(), '{');
    EXPECT_EQ(json[i].back(), '}');
    const std::vector<std::string> row = Split(report[9 + i], '\t');
    ASSERT_EQ(row.size(), keys.size());
    // Windows names hold backslashes, which JSON doubles.
    EXPECT_EQ(JsonValue(json[i], "File"),
              Quoted(std::regex_replace(row[0], std::regex(R"(\\)"), R"(\\)")));
    EXPECT_EQ(JsonValue(json[i], "msg"), Quoted(row[9]));
    // The report's time(ms) is time_ms in JSON, a key that jq takes as written.
    EXPECT_EQ(json[i].find("time(ms)"), std::string::npos);
    for (const std::size_t k : {1u, 4u, 5u, 6u, 7u}) {
      const std::string strKey = k == 4 ? "time_ms" : keys[k];
      EXPECT_EQ(JsonValue(json[i], strKey), row[k].empty() ? "null" : row[k]) << keys[k];
    }
    for (const std::size_t k : {2u, 3u, 8u}) {
      const std::string strValue = JsonValue(json[i], keys[k]);
      if (strValue == "null") {
        EXPECT_TRUE(row[k].empty() || row[k] == "-1.0000") << keys[k];
        bSkipped = bSkipped || row[k] == "-1.0000";
        continue;
      }
      char szCell[32];
      std::snprintf(szCell, sizeof szCell, k == 8 ? "%3.1f" : "%6.4lf", std::stod(strValue));
      EXPECT_EQ(szCell, row[k]) << keys[k];
    }
  }
  EXPECT_TRUE(bSkipped) << "Other.bin's exact pass is skipped by the quick filter";
}

// Each row says what became of its target, with null for what was not
// computed; a target that cannot be compared gets its line on standard error
// with the system's reason, and the run its summary, which --quiet leaves
// out with the table (the JSON rows stay: they are what was asked for).
TEST_F(ZentorOutputsTest, RowsSayWhatTheyAreAndTheRunSumsThemUp) {
  const std::string strList = m_folder / "list.txt";
  const std::string strDir = (fs::path(m_strDirectory) / "").string();  // native separator
  WriteFile(strList, strDir + "copy.bin\n" + strDir + "Other.bin\n" + strDir + "missing.bin\n" +
                         strDir + "sub\n");
  // Each text taken on its own: the C library may give both in one buffer.
  const std::string strMissing = std::strerror(ENOENT);
  const std::string strFolder = std::strerror(EISDIR);
  const std::string strFailures = "zentor: cannot open " + strDir + "missing.bin: " + strMissing +
                                  "\nzentor: cannot open " + strDir + "sub: " + strFolder + "\n";
  const std::string strSummary = "4 targets: 1 compared, 2 failed, 1 filtered\n";
  const struct {
    const char* pszWhat;
    std::vector<std::string> options;
    std::string strErr;
  } cases[] = {
      {"JSON", {"--json"}, strFailures + "Report: " + m_strOutput + "\n" + strSummary},
      {"quiet JSON", {"--json", "--quiet"}, strFailures},
      {"table", {}, strFailures + strSummary},
      {"quiet table", {"--quiet"}, strFailures},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    std::vector<std::string> arguments = {"--quick-filter", "0.5",  "--output", m_strOutput,
                                          "--targets-from", strList};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(m_strSource);
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.end.nExitStatus, 4);
    EXPECT_EQ(run.strErr, c.strErr);
    EXPECT_EQ(Lines(ReadFile(m_strOutput)).size(), 9u + 4u) << "the report is written in full";
    const std::vector<std::string> lines = Lines(run.strOut, false);
    if (c.options == std::vector<std::string>{"--quiet"}) {
      EXPECT_EQ(run.strOut, "");
      continue;
    }
    if (c.options.empty()) {
      EXPECT_EQ(lines.size(), 1u + 1u + 4u) << "the report's path, the header and the rows";
      continue;
    }
    ASSERT_EQ(lines.size(), 4u) << run.strOut;
    const char* const statuses[] = {"\"compared\"", "\"filtered\"", "\"failed\"", "\"failed\""};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      EXPECT_EQ(JsonValue(lines[i], "status"), statuses[i]);
      EXPECT_EQ(JsonValue(lines[i], "partial"), "false");
      const bool bFailed = i >= 2;
      EXPECT_EQ(JsonValue(lines[i], "Len") == "null", bFailed);
      EXPECT_EQ(JsonValue(lines[i], "cc_quick") == "null", bFailed);
      EXPECT_EQ(JsonValue(lines[i], "cc") == "null", i > 0);
    }
    EXPECT_EQ(JsonValue(lines[0], "cc"), "1");
    EXPECT_EQ(JsonValue(lines[1], "cc_quick"), "0");
  }
}

// When no compared target shares a stretch of n bytes and n is above 64,
// standard error says once that a smaller window finds shorter stretches.
TEST_F(ZentorOutputsTest, AdviceOnTheWindowWhenNothingIsShared) {
  const std::string strList = m_folder / "list.txt";
  const std::string strDir = (fs::path(m_strDirectory) / "").string();  // native separator
  WriteFile(strList, strDir + "Other.bin\n" + strDir + "tiny.bin\n");
  const std::string strSummary = "2 targets: 2 compared\n";
  const struct {
    std::vector<std::string> options;
    std::string strErr;
  } cases[] = {
      {{},
       "zentor: no target shares a stretch of 1000 bytes with the source; a smaller --window "
       "finds shorter ones (32 to 64 suit text)\n" +
           strSummary},
      {{"--window", "65"},
       "zentor: no target shares a stretch of 65 bytes with the source; a smaller --window "
       "finds shorter ones (32 to 64 suit text)\n" +
           strSummary},
      {{"--window", "64"}, strSummary},
      {{"--quiet"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"--output", m_strOutput, "--targets-from", strList};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(m_strSource);
    const ProgramRun run = Run(arguments);
    SCOPED_TRACE(c.strErr);
    EXPECT_EQ(run.end.nExitStatus, 0);
    EXPECT_EQ(run.strErr, c.strErr);
  }
  // A copy of the source shares all of it, which says nothing of the window;
  // half of the source is a target that shares.
  WriteFile(strList, strDir + "Other.bin\n" + strDir + "part.bin\n");
  const ProgramRun shared = Run({"--output", m_strOutput, "--targets-from", strList, m_strSource});
  EXPECT_EQ(shared.strErr, strSummary) << "one target shares: no advice";
}

// An output that cannot be created is refused before anything is compared:
// its message with the system's reason, exit status 1, and no file left
// behind, neither the report nor the other outputs that were claimed first.
TEST_F(ZentorOutputsTest, AnOutputThatCannotBeCreatedIsRefusedBeforeTheRun) {
  const std::string strMissing = (fs::path(m_folder.Path()) / "missing" / "out").string();
  const std::string strHtml = m_folder / "page.html";
  struct BadOutput {
    const char* pszWhat;
    std::string strReport, strSegments, strHtml;
    std::string strBad;
  };
  const BadOutput cases[] = {
      {"the report", strMissing, m_strSegments, strHtml, strMissing},
      {"the list of runs", m_strOutput, strMissing, strHtml, strMissing},
      {"the page", m_strOutput, m_strSegments, strMissing, strMissing},
  };
  for (const BadOutput& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    const ProgramRun run = Run({"--json", "--segments", c.strSegments, "--html", c.strHtml,
                                "--output", c.strReport, m_strSource, m_strDirectory});
    EXPECT_EQ(run.end.nExitStatus, 1);
    EXPECT_EQ(run.strErr,
              "zentor: Can't create output file: " + c.strBad + " (No such file or directory)\n");
    EXPECT_EQ(run.strOut, "");
    for (const std::string& strPath : {m_strOutput, m_strSegments, strHtml}) {
      EXPECT_FALSE(fs::exists(strPath)) << strPath;
    }
  }
}

}  // namespace
