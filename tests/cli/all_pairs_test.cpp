// zentor --all-pairs: its command line, its run on a folder against the
// engine's pairwise shares (pairs file, --min-shared, JSON Lines, page), and
// its progress line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/pairs_progress.h"
#include "cli/run_command.h"
#include "engine/window_shares.h"
#include "support/format_text.h"

namespace fs = std::filesystem;
using namespace zentor;
using namespace zentor::cli;

namespace {

TEST(AllPairsCommandLine, TableOfCases) {
  struct Case {
    std::vector<std::string> arguments;
    Command command;
    const char* pszMessage;  // part of the message; null for none
    const char* pszDirectory;
    double dMinShared;
  };
  const Case cases[] = {
      {{"--all-pairs", "dir"}, Command::kRun, nullptr, "dir", 0.0},
      {{"dir", "--all-pairs", "--min-shared", "0.25"}, Command::kRun, nullptr, "dir", 0.25},
      {{"--all-pairs", "--targets-from", "list"}, Command::kRun, nullptr, "", 0.0},
      {{"--all-pairs"}, Command::kUsageError, "missing operand DIRECTORY", "", 0.0},
      {{"--all-pairs", "a", "b"}, Command::kUsageError, "there is no SOURCE", "", 0.0},
      {{"--all-pairs", "--targets-from", "list", "a"},
       Command::kUsageError,
       "extra operand 'a'",
       "",
       0.0},
      {{"--min-shared", "0.5", "a", "b"}, Command::kUsageError, "needs '--all-pairs'", "", 0.0},
      {{"--all-pairs", "--quick-filter", "0.2", "dir"},
       Command::kUsageError,
       "'--quick-filter' does not apply",
       "",
       0.0},
      {{"--all-pairs", "--segments", "s.txt", "dir"},
       Command::kUsageError,
       "'--segments' does not apply",
       "",
       0.0},
      {{"--all-pairs", "--open", "dir"}, Command::kUsageError, "'--open' does not apply", "", 0.0},
      {{"--all-pairs", "--no-report", "dir"},
       Command::kUsageError,
       "'--no-report' does not apply",
       "",
       0.0},
      {{"--all-pairs", "--min-shared", "1.5", "dir"},
       Command::kBadValue,
       kMinSharedMessage,
       "",
       0.0},
      {{"--all-pairs", "--min-shared", "half", "dir"},
       Command::kBadValue,
       kMinSharedMessage,
       "",
       0.0},
  };
  for (const Case& c : cases) {
    std::string strLine;
    for (const auto& a : c.arguments) strLine += a + " ";
    SCOPED_TRACE(strLine);
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.command, c.command);
    if (c.pszMessage != nullptr) {
      EXPECT_NE(parsed.strMessage.find(c.pszMessage), std::string::npos) << parsed.strMessage;
    }
    if (c.command == Command::kRun) {
      EXPECT_TRUE(parsed.options.bAllPairs);
      EXPECT_EQ(parsed.options.job.strDirectory, c.pszDirectory);
      EXPECT_EQ(parsed.options.dMinShared, c.dMinShared);
    }
  }
}

std::string ReadText(std::FILE* pFile);

std::string ReadFileText(const fs::path& path) {
  std::FILE* pFile = std::fopen(path.string().c_str(), "rb");
  if (pFile == nullptr) return std::string();
  const std::string strText = ReadText(pFile);
  std::fclose(pFile);
  return strText;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  const std::string strText = ReadFileText(path);
  return std::vector<std::uint8_t>(strText.begin(), strText.end());
}

std::string ReadText(std::FILE* pFile) {
  std::rewind(pFile);
  std::string strText;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pFile)) > 0) strText.append(buffer, n);
  return strText;
}

// The lines of a text file as cells; a line ends with the system's line end
// (a CR before the LF on Windows, as in the report).
std::vector<std::vector<std::string>> Lines(const std::string& strText) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(strText);
  std::string strLine;
  while (std::getline(in, strLine)) {
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    std::vector<std::string> cells;
    std::istringstream cellsIn(strLine);
    std::string strCell;
    while (std::getline(cellsIn, strCell, '\t')) cells.push_back(strCell);
    lines.push_back(cells);
  }
  return lines;
}

// A folder of related and unrelated files, run through the program.
class AllPairsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir =
        fs::temp_directory_path() /
        ("zentor-all-pairs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "files");
    std::mt19937 rng(11);
    const auto random = [&](std::size_t n) {
      std::string s(n, ' ');
      for (char& c : s) c = static_cast<char>('a' + rng() % 26);
      return s;
    };
    const std::string base = random(6000);
    Write("base.txt", base);
    Write("copy.txt", base);
    Write("half.txt", base.substr(3000) + random(500));
    // Exactly one window of 64 bytes shared with base, nothing more.
    Write("one_window.txt", random(200) + base.substr(1000, 64) + random(200));
    // 63 bytes: one byte short of a window.
    Write("short_stretch.txt", random(200) + base.substr(2000, 63) + random(200));
    Write("unrelated.txt", random(4000));
    Write("tiny.txt", base.substr(0, 10));
  }
  void TearDown() override { fs::remove_all(m_dir); }

  void Write(const char* pszName, const std::string& strBytes) {
    std::FILE* pFile = std::fopen((m_dir / "files" / pszName).string().c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(strBytes.data(), 1, strBytes.size(), pFile);
    std::fclose(pFile);
  }

  int Run(std::vector<std::string> arguments, std::string& strOut, std::string& strErr) {
    std::FILE* pOut = std::tmpfile();
    std::FILE* pErr = std::tmpfile();
    const int nStatus = RunCommandLine(arguments, pOut, pErr);
    strOut = ReadText(pOut);
    strErr = ReadText(pErr);
    std::fclose(pOut);
    std::fclose(pErr);
    return nStatus;
  }

  fs::path m_dir;
};

TEST_F(AllPairsRun, ListsEveryPairThatSharesAWindowWithTheEnginesShares) {
  const std::string strTsv = (m_dir / "pairs.tsv").string();
  std::string strOut, strErr;
  ASSERT_EQ(Run({"--all-pairs", "--window", "64", "--output", strTsv, "--jobs", "2",
                 (m_dir / "files").string()},
                strOut, strErr),
            kExitCompleted)
      << strErr;
  const auto lines = Lines(ReadFileText(strTsv));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            (std::vector<std::string>{"file_a", "file_b", "a_in_b", "b_in_a", "len_a", "len_b"}));
  std::set<std::pair<std::string, std::string>> listed;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    ASSERT_EQ(lines[k].size(), 6u);
    listed.insert({lines[k][0], lines[k][1]});
    const auto a = ReadBytes(m_dir / "files" / lines[k][0]);
    const auto b = ReadBytes(m_dir / "files" / lines[k][1]);
    WindowShares shares;
    ASSERT_TRUE(ComputeWindowShares(a.data(), std::uint32_t(a.size()), b.data(),
                                    std::uint32_t(b.size()), 64, shares));
    EXPECT_EQ(lines[k][2], FormatText("%.6f", shares.dAInB)) << lines[k][0] << " " << lines[k][1];
    EXPECT_EQ(lines[k][3], FormatText("%.6f", shares.dBInA)) << lines[k][0] << " " << lines[k][1];
    EXPECT_EQ(lines[k][4], std::to_string(a.size()));
  }
  const std::set<std::pair<std::string, std::string>> expected = {{"base.txt", "copy.txt"},
                                                                  {"base.txt", "half.txt"},
                                                                  {"base.txt", "one_window.txt"},
                                                                  {"copy.txt", "half.txt"},
                                                                  {"copy.txt", "one_window.txt"}};
  EXPECT_EQ(listed, expected);
  // The table on standard output: the path, then the header and the pairs.
  EXPECT_EQ(strOut.substr(0, strTsv.size() + 1), strTsv + "\n");
  EXPECT_NE(strOut.find("one_window.txt"), std::string::npos);
}

TEST_F(AllPairsRun, MinimumShareJsonAndPage) {
  const std::string strTsv = (m_dir / "pairs.tsv").string();
  const std::string strHtml = (m_dir / "pairs.html").string();
  std::string strOut, strErr;
  ASSERT_EQ(Run({"--all-pairs", "--window", "64", "--min-shared", "0.5", "--json", "--output",
                 strTsv, "--html", strHtml, (m_dir / "files").string()},
                strOut, strErr),
            kExitCompleted)
      << strErr;
  // base-half shares half of base and nearly all of half: either share counts.
  EXPECT_EQ(strOut,
            "{\"file_a\":\"base.txt\",\"file_b\":\"copy.txt\",\"a_in_b\":1,\"b_in_a\":1,"
            "\"len_a\":6000,\"len_b\":6000}\n"
            "{\"file_a\":\"base.txt\",\"file_b\":\"half.txt\",\"a_in_b\":0.5,\"b_in_a\":"
            "0.8571428571428571,\"len_a\":6000,\"len_b\":3500}\n"
            "{\"file_a\":\"copy.txt\",\"file_b\":\"half.txt\",\"a_in_b\":0.5,\"b_in_a\":"
            "0.8571428571428571,\"len_a\":6000,\"len_b\":3500}\n");
  EXPECT_EQ(strErr, "Report: " + strTsv + "\n");
  const std::string strPage = ReadFileText(strHtml);
  EXPECT_NE(strPage.find("<dt>Pairs</dt><dd>3</dd>"), std::string::npos);
  EXPECT_NE(strPage.find("<dt>Families</dt><dd>1</dd>"), std::string::npos);
}

TEST_F(AllPairsRun, RefusesTooFewFilesAndAnOutputThatIsAFile) {
  std::string strOut, strErr;
  EXPECT_EQ(Run({"--all-pairs", "--filter", "base.*", (m_dir / "files").string()}, strOut, strErr),
            kExitFailed);
  EXPECT_NE(strErr.find("At least two files"), std::string::npos);
  EXPECT_EQ(Run({"--all-pairs", "--output", (m_dir / "files" / "copy.txt").string(),
                 (m_dir / "files").string()},
                strOut, strErr),
            kExitUsage);
  EXPECT_NE(strErr.find("would replace a file being compared"), std::string::npos);
  EXPECT_EQ(ReadBytes(m_dir / "files" / "copy.txt").size(), 6000u);
}

TEST(PairsProgress, TheLineOfEachStage) {
  EXPECT_EQ(FormatPairsProgress({}, 5, 80), "");
  EXPECT_EQ(FormatPairsProgress({PairsProgress::Stage::kIndexing, 25, 100, 0}, 65, 80),
            "Indexing  [25/100]   25%  1:05");
  EXPECT_EQ(FormatPairsProgress({PairsProgress::Stage::kPairing, 1000, 1000, 3874}, 3725, 80),
            "Pairs  [1000/1000]  100%  3874 pairs  1:02:05");
  EXPECT_EQ(FormatPairsProgress({PairsProgress::Stage::kPairing, 1, 2, 3}, 0, 11), "Pairs  [1/");
}

}  // namespace
