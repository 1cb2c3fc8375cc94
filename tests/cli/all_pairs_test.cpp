// zentor --all-pairs: its command line, its run on a folder against the
// engine's pairwise shares (pairs file, --min-shared, JSON Lines, page), files
// shorter than the window and files with the same bytes, the outputs and
// notes it shares with a single-source run, and its progress line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "platform/output_claim.h"
#include "report/pairs_file.h"
#include "support/format_text.h"

namespace fs = std::filesystem;
using namespace zentor;
using namespace zentor::cli;

namespace {

// Drives the program from its command line to its outputs: ParseCommandLine alone for the options,
// then RunCommandLine for whole runs on files that the fixture derives from one base text, so that
// the pairs to expect are known beforehand. Standard output and standard error go to temporary
// files, which are read back as text. Lines splits the pairs file into cells, and the shares in
// them are checked against ComputeWindowShares on the same two files. The closing tests use a
// device that refuses writes and the progress formatter by itself.
TEST(AllPairsCommandLine, TableOfCases) {
  // The directory and the least share are compared only when the command is kRun, so the values in
  // the error rows have no effect.
  struct Case {
    std::vector<std::string> arguments;
    Command command;
    const char* pszMessage;  // part of the message; null for none
    const char* pszDirectory;
    double dMinShared;
  };
  // Misplaced options and operands give kUsageError, while a value that can't be used, such as 1.5
  // or "half" for a share, gives kBadValue. A run with --targets-from has no folder, so its
  // directory is empty.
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
      {{"--all-pairs", "--against", "l2", "dir"}, Command::kRun, nullptr, "dir", 0.0},
      {{"--all-pairs", "--null", "--against", "l2", "dir"}, Command::kRun, nullptr, "dir", 0.0},
      {{"--against", "l2", "a", "b"},
       Command::kUsageError,
       "option '--against' needs '--all-pairs'",
       "",
       0.0},
      {{"--all-pairs", "--targets-from", "-", "--against", "-"},
       Command::kUsageError,
       "both read standard input",
       "",
       0.0},
  };
  for (const Case& c : cases) {
    std::string strLine;
    for (const auto& a : c.arguments) strLine += a + " ";
    SCOPED_TRACE(strLine);
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.command, c.command);
    // A null message means that the text is not checked, not that it has to be empty.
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

// Declared ahead because ReadFileText, which comes first, uses it.
std::string ReadText(std::FILE* pFile);

std::string ReadFileText(const fs::path& path) {
  // Binary mode keeps line ends as they are on disk, so byte counts and comparisons hold on every
  // system.
  std::FILE* pFile = std::fopen(path.string().c_str(), "rb");
  // A file that can't be opened reads like an empty one; where the difference matters, the caller
  // has to check that the file exists.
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
  // The stream has just been written and stands at its end. Going back is needed to reach the
  // text, and C also requires a reposition between writing to a stream and reading from it.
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
    // getline gives no cell after a trailing tab, so a setting with an empty value comes back as
    // its name alone: "Against" and a tab gives one cell, not two.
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
  // Builds seven files whose overlaps with base.txt are known to the byte. The test's name is part
  // of the folder's, so tests running at the same time don't delete each other's files.
  void SetUp() override {
    m_dir =
        fs::temp_directory_path() /
        ("zentor-all-pairs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "files");
    // A chance match next to the 63-byte stretch would make it a full window; with a fixed seed
    // the outcome does not change from run to run.
    std::mt19937 rng(11);
    // Draws from the one shared generator, so each call gives new letters, and adding or moving a
    // call changes the files made after it.
    const auto random = [&](std::size_t n) {
      std::string s(n, ' ');
      for (char& c : s) c = static_cast<char>('a' + rng() % 26);
      return s;
    };
    const std::string base = random(6000);
    Write("base.txt", base);
    Write("copy.txt", base);
    // The last 3000 bytes of base and 500 new ones, 3500 in all: half of base is in this file, and
    // 3000 / 3500, about 0.857, of this file is in base.
    Write("half.txt", base.substr(3000) + random(500));
    // Exactly one window of 64 bytes shared with base, nothing more.
    Write("one_window.txt", random(200) + base.substr(1000, 64) + random(200));
    // 63 bytes: one byte short of a window.
    Write("short_stretch.txt", random(200) + base.substr(2000, 63) + random(200));
    Write("unrelated.txt", random(4000));
    // These bytes do occur in base, but 10 of them can't fill a window of 64, so the file is
    // counted as too short and not as unrelated.
    Write("tiny.txt", base.substr(0, 10));
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // The name is taken relative to the "files" folder, so "../x" lands beside it, outside the set
  // being compared. A failed ASSERT leaves only this helper; the test itself goes on.
  void Write(const char* pszName, const std::string& strBytes) {
    std::FILE* pFile = std::fopen((m_dir / "files" / pszName).string().c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(strBytes.data(), 1, strBytes.size(), pFile);
    std::fclose(pFile);
  }

  // Runs the command in this process and gives its exit status. Both texts are replaced on each
  // call, so they can be reused from run to run.
  int Run(std::vector<std::string> arguments, std::string& strOut, std::string& strErr) {
    // tmpfile opens in binary update mode: the text can be read back through the same handle, and
    // the file goes away when it is closed.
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
  // Placed beside the "files" folder, not in it, so that the pairs file is not itself one of the
  // files compared.
  const std::string strTsv = (m_dir / "pairs.tsv").string();
  std::string strOut, strErr;
  ASSERT_EQ(Run({"--all-pairs", "--window", "64", "--output", strTsv, "--jobs", "2",
                 (m_dir / "files").string()},
                strOut, strErr),
            kExitCompleted)
      << strErr;
  const auto lines = Lines(ReadFileText(strTsv));
  // Asserted, not expected, because the checks below index into the header and past it.
  ASSERT_GT(lines.size(), std::size_t{kPairsHeaderLines});
  // The header records how the run was made, then names the columns.
  const std::vector<std::vector<std::string>> header = {
      {"Window", "64"}, {"MinShared", "0"},   {"Directory", (m_dir / "files").string()},
      {"Filter", "*"},  {"Subfolders", "no"}, {"TargetsFrom"},
      {"Against"}};
  EXPECT_EQ(std::vector<std::vector<std::string>>(lines.begin(), lines.begin() + 7), header);
  // The last header line, after the seven settings, names the columns.
  EXPECT_EQ(lines[kPairsHeaderLines - 1],
            (std::vector<std::string>{"file_a", "file_b", "a_in_b", "b_in_a", "len_a", "len_b",
                                      "identical"}));
  // A set makes the check independent of the order of the lines. It would hide a pair listed
  // twice, but the count of 5 pairs in the summary below would not.
  std::set<std::pair<std::string, std::string>> listed;
  for (std::size_t k = kPairsHeaderLines; k < lines.size(); ++k) {
    ASSERT_EQ(lines[k].size(), 7u);
    // Only base.txt and copy.txt hold the same bytes.
    EXPECT_EQ(lines[k][6], lines[k][0] == "base.txt" && lines[k][1] == "copy.txt" ? "1" : "0");
    listed.insert({lines[k][0], lines[k][1]});
    const auto a = ReadBytes(m_dir / "files" / lines[k][0]);
    const auto b = ReadBytes(m_dir / "files" / lines[k][1]);
    WindowShares shares;
    // Works out the same pair on its own, one file against the other, and compares as text with
    // six decimals, the form the pairs file uses.
    ASSERT_TRUE(ComputeWindowShares(a.data(), std::uint32_t(a.size()), b.data(),
                                    std::uint32_t(b.size()), 64, shares));
    EXPECT_EQ(lines[k][2], FormatText("%.6f", shares.dAInB)) << lines[k][0] << " " << lines[k][1];
    EXPECT_EQ(lines[k][3], FormatText("%.6f", shares.dBInA)) << lines[k][0] << " " << lines[k][1];
    EXPECT_EQ(lines[k][4], std::to_string(a.size()));
  }
  // half.txt and one_window.txt both overlap base but not each other: one holds it from byte 3000
  // on, the other bytes 1000 to 1063. short_stretch.txt is absent because its 63 shared bytes
  // don't fill a window.
  const std::set<std::pair<std::string, std::string>> expected = {{"base.txt", "copy.txt"},
                                                                  {"base.txt", "half.txt"},
                                                                  {"base.txt", "one_window.txt"},
                                                                  {"copy.txt", "half.txt"},
                                                                  {"copy.txt", "one_window.txt"}};
  EXPECT_EQ(listed, expected);
  // The table on standard output: the path, then the header and the pairs.
  EXPECT_EQ(strOut.substr(0, strTsv.size() + 1), strTsv + "\n");
  EXPECT_NE(strOut.find("one_window.txt"), std::string::npos);
  // The second column is as wide as its longest name, one_window.txt with 14 characters, and two
  // spaces follow it. After the 8 characters of copy.txt that makes 6 + 2 = 8 spaces.
  EXPECT_NE(strOut.find("base.txt  copy.txt        1.000000  1.000000  yes\n"), std::string::npos)
      << strOut;
  // tiny.txt (10 bytes) and short_stretch.txt... only tiny is shorter than the window.
  EXPECT_EQ(strErr, "7 files: 6 compared, 1 too short; 5 pairs, 1 identical\n");
}

TEST_F(AllPairsRun, MinimumShareJsonAndPage) {
  const std::string strTsv = (m_dir / "pairs.tsv").string();
  const std::string strHtml = (m_dir / "pairs.html").string();
  std::string strOut, strErr;
  // The limit of 0.5 drops the pairs with one_window.txt: its 64 shared bytes are about 0.011 of
  // base and 64 / 464, about 0.138, of the file itself.
  ASSERT_EQ(Run({"--all-pairs", "--window", "64", "--min-shared", "0.5", "--json", "--output",
                 strTsv, "--html", strHtml, (m_dir / "files").string()},
                strOut, strErr),
            kExitCompleted)
      << strErr;
  // base-half shares half of base and nearly all of half: either share counts.
  // The file too short to pair comes first, once every file was read.
  EXPECT_EQ(strOut,
            "{\"file\":\"tiny.txt\",\"status\":\"too_short\",\"len\":10}\n"
            "{\"file_a\":\"base.txt\",\"file_b\":\"copy.txt\",\"a_in_b\":1,\"b_in_a\":1,"
            "\"len_a\":6000,\"len_b\":6000,\"identical\":true}\n"
            "{\"file_a\":\"base.txt\",\"file_b\":\"half.txt\",\"a_in_b\":0.5,\"b_in_a\":"
            "0.8571428571428571,\"len_a\":6000,\"len_b\":3500}\n"
            "{\"file_a\":\"copy.txt\",\"file_b\":\"half.txt\",\"a_in_b\":0.5,\"b_in_a\":"
            "0.8571428571428571,\"len_a\":6000,\"len_b\":3500}\n");
  // With JSON Lines on standard output, the path of the pairs file moves to standard error so that
  // each line there stays JSON.
  EXPECT_EQ(strErr,
            "Report: " + strTsv + "\n7 files: 6 compared, 1 too short; 3 pairs, 1 identical\n");
  const std::string strPage = ReadFileText(strHtml);
  EXPECT_NE(strPage.find("<dt>Pairs</dt><dd>3</dd>"), std::string::npos);
  // The three pairs link base, copy and half to one another, so they make a single family.
  EXPECT_NE(strPage.find("<dt>Families</dt><dd>1</dd>"), std::string::npos);
}

TEST_F(AllPairsRun, RefusesTooFewFilesAndAnOutputThatIsAFile) {
  std::string strOut, strErr;
  // The filter leaves base.txt alone, and one file has nothing to be paired with.
  EXPECT_EQ(Run({"--all-pairs", "--filter", "base.*", (m_dir / "files").string()}, strOut, strErr),
            kExitFailed);
  EXPECT_NE(strErr.find("zentor: At least two files"), std::string::npos);
  EXPECT_EQ(Run({"--all-pairs", "--output", (m_dir / "files" / "copy.txt").string(),
                 (m_dir / "files").string()},
                strOut, strErr),
            kExitUsage);
  EXPECT_NE(strErr.find("zentor: The report would replace a file being compared"),
            std::string::npos);
  // The full size shows that the refusal came before the output was opened for writing, which
  // would have emptied the file.
  EXPECT_EQ(ReadBytes(m_dir / "files" / "copy.txt").size(), 6000u);
}

// Two identical files shorter than the window make a pair with both shares 1;
// a short file like no other is counted and listed, not lost.
TEST_F(AllPairsRun, ShortAndIdenticalFiles) {
  fs::create_directories(m_dir / "short");
  // Two bytes short of the window of 256 used below, so no window can be formed and only equal
  // bytes can make a pair.
  const std::string strBytes(254, 'x');
  // Like the fixture's Write, but for the "short" folder. ASSERT_NE returns from the lambda, which
  // is possible only because the lambda returns nothing.
  const auto write = [&](const char* pszName, const std::string& strText) {
    std::FILE* pFile = std::fopen((m_dir / "short" / pszName).string().c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(strText.data(), 1, strText.size(), pFile);
    std::fclose(pFile);
  };
  write("a.txt", strBytes);
  write("b.txt", strBytes);
  // Same length, one byte apart: not identical.
  write("c.txt", strBytes.substr(1) + "y");
  const std::string strTsv = (m_dir / "pairs.tsv").string();
  std::string strOut, strErr;
  ASSERT_EQ(Run({"--all-pairs", "--window", "256", "--json", "--output", strTsv,
                 (m_dir / "short").string()},
                strOut, strErr),
            kExitCompleted)
      << strErr;
  EXPECT_EQ(strOut,
            "{\"file\":\"c.txt\",\"status\":\"too_short\",\"len\":254}\n"
            "{\"file_a\":\"a.txt\",\"file_b\":\"b.txt\",\"a_in_b\":1,\"b_in_a\":1,"
            "\"len_a\":254,\"len_b\":254,\"identical\":true}\n");
  // a.txt and b.txt are as short as c.txt, but being a pair they count as compared; only c.txt is
  // left as too short.
  EXPECT_EQ(strErr,
            "Report: " + strTsv + "\n3 files: 2 compared, 1 too short; 1 pair, 1 identical\n");
  const auto lines = Lines(ReadFileText(strTsv));
  ASSERT_EQ(lines.size(), std::size_t{kPairsHeaderLines} + 1);
  EXPECT_EQ(lines[0], (std::vector<std::string>{"Window", "256"}));
  EXPECT_EQ(lines[kPairsHeaderLines], (std::vector<std::string>{"a.txt", "b.txt", "1.000000",
                                                                "1.000000", "254", "254", "1"}));
}

// --against: only the pairs between the two sets, each once, file_a from the
// first; a file in both is paired with the others, never with itself, and
// turned round when its partner is in the first set only.
TEST_F(AllPairsRun, AgainstListsOnlyThePairsAcrossTheSets) {
  // Full paths, since that is how the lists name the files and how the pairs file then shows them.
  const auto files = [&](const char* pszName) { return (m_dir / "files" / pszName).string(); };
  // Writes the paths with cEnd after each one, the last included, and gives the list's own path.
  // It uses EXPECT_NE and returns an empty text on failure, because ASSERT_NE can't be used in a
  // function that returns a value.
  const auto writeList = [&](const char* pszName, const std::vector<std::string>& astrPaths,
                             char cEnd) {
    std::string strText;
    for (const std::string& strPath : astrPaths) strText += strPath + cEnd;
    std::FILE* pList = std::fopen((m_dir / pszName).string().c_str(), "wb");
    EXPECT_NE(pList, nullptr);
    if (pList == nullptr) return std::string();
    // Written by size and not as a C string, so the NUL separators of the second case reach the
    // file.
    std::fwrite(strText.data(), 1, strText.size(), pList);
    std::fclose(pList);
    return (m_dir / pszName).string();
  };
  // The first 3000 bytes of base. That covers the window in one_window.txt at byte 1000, but
  // nothing of half.txt, which starts at byte 3000, so those two make no pair.
  Write("../extra.txt", ReadFileText(m_dir / "files" / "base.txt").substr(0, 3000));
  Write("../tiny2.txt", ReadFileText(m_dir / "files" / "tiny.txt"));
  struct Case {
    const char* pszWhat;
    std::vector<std::string> arguments;
    std::vector<std::vector<std::string>> pairs;  // file_a, file_b, identical
    const char* pszSummary;
  };
  // The two lists hold six names but five files, since half.txt is in both and is counted once. It
  // is file_b beside base.txt, and file_a beside copy.txt, which is in the second list only.
  const std::string strFirst =
      writeList("first.txt", {files("half.txt"), files("base.txt"), files("unrelated.txt")}, '\n');
  const std::string strSecond = writeList(
      "second.txt", {files("copy.txt"), files("half.txt"), files("one_window.txt")}, '\n');
  const std::string strExtra = writeList(
      "extra.txt0", {(m_dir / "extra.txt").string(), (m_dir / "tiny2.txt").string()}, '\0');
  // In the second case the folder's 7 files and the list's 2 make 9. All count as compared, even
  // the two of 10 bytes, because those are identical and so form a pair.
  const Case cases[] = {
      // copy.txt and one_window.txt share a window but are both in the second
      // list; half.txt is in both lists.
      {"two lists",
       {"--targets-from", strFirst, "--against", strSecond},
       {{files("base.txt"), files("half.txt"), "0"},
        {files("base.txt"), files("copy.txt"), "1"},
        {files("base.txt"), files("one_window.txt"), "0"},
        {files("half.txt"), files("copy.txt"), "0"}},
       "5 files: 5 compared; 4 pairs, 1 identical\n"},
      // base.txt and copy.txt are in one set; the folder's files are named by
      // their paths, as the list's; tiny.txt has its twin in the list.
      {"a folder against a list of NUL-separated paths",
       {"--null", "--against", strExtra, (m_dir / "files").string()},
       {{files("base.txt"), (m_dir / "extra.txt").string(), "0"},
        {files("copy.txt"), (m_dir / "extra.txt").string(), "0"},
        {files("one_window.txt"), (m_dir / "extra.txt").string(), "0"},
        {files("tiny.txt"), (m_dir / "tiny2.txt").string(), "1"}},
       "9 files: 9 compared; 4 pairs, 1 identical\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    const std::string strTsv = (m_dir / "pairs.tsv").string();
    std::vector<std::string> arguments = {"--all-pairs", "--window", "64", "--output", strTsv};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    std::string strOut, strErr;
    // Each case writes the same pairs file again, so a failed run has to stop here, before lines
    // left by the case before are read.
    ASSERT_EQ(Run(arguments, strOut, strErr), kExitCompleted) << strErr;
    EXPECT_NE(strErr.find(c.pszSummary), std::string::npos) << strErr;
    const auto lines = Lines(ReadFileText(strTsv));
    ASSERT_GE(lines.size(), std::size_t{kPairsHeaderLines});
    // The argument after --against is the path that the header has to record; the assertion below
    // makes it valid to step past the iterator.
    const auto against = std::find(c.arguments.begin(), c.arguments.end(), "--against");
    ASSERT_NE(against, c.arguments.end());
    EXPECT_EQ(lines[kPairsHeaderLines - 2], (std::vector<std::string>{"Against", *(against + 1)}));
    std::vector<std::vector<std::string>> listed;
    for (std::size_t k = kPairsHeaderLines; k < lines.size(); ++k) {
      ASSERT_EQ(lines[k].size(), 7u);
      listed.push_back({lines[k][0], lines[k][1], lines[k][6]});
      const auto a = ReadBytes(lines[k][0]);
      const auto b = ReadBytes(lines[k][1]);
      WindowShares shares;
      ASSERT_TRUE(ComputeWindowShares(a.data(), std::uint32_t(a.size()), b.data(),
                                      std::uint32_t(b.size()), 64, shares));
      // Identical files have shares of 1 by definition. The 10-byte twins hold no window of 64 to
      // work them out from, so the engine's figures are used only for the other pairs.
      const double dAInB = lines[k][6] == "1" ? 1.0 : shares.dAInB;
      const double dBInA = lines[k][6] == "1" ? 1.0 : shares.dBInA;
      EXPECT_EQ(lines[k][2], FormatText("%.6f", dAInB)) << lines[k][0] << " " << lines[k][1];
      EXPECT_EQ(lines[k][3], FormatText("%.6f", dBInA)) << lines[k][0] << " " << lines[k][1];
      EXPECT_EQ(lines[k][4], std::to_string(a.size()));
      EXPECT_EQ(lines[k][5], std::to_string(b.size()));
    }
    std::vector<std::vector<std::string>> expected = c.pairs;
    // Both sides are sorted because the order of the pairs is not what is tested here.
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
  }
}

// The outputs, notes and exit statuses that the all-pairs run shares with a
// single-source run.
TEST_F(AllPairsRun, OutputsAndNotesAsASingleSourceRun) {
  const std::string strFiles = (m_dir / "files").string();
  const std::string strTsv = (m_dir / "pairs.tsv").string();
  const std::string strList = (m_dir / "list.txt").string();
  {
    std::FILE* pList = std::fopen(strList.c_str(), "wb");
    ASSERT_NE(pList, nullptr);
    // The missing file stands between two good ones, so the pair can be found only if the run goes
    // on after the failure.
    const std::string strText = (m_dir / "files" / "base.txt").string() + "\n" +
                                (m_dir / "files" / "missing.txt").string() + "\n" +
                                (m_dir / "files" / "copy.txt").string() + "\n";
    std::fputs(strText.c_str(), pList);
    std::fclose(pList);
  }
  // A named string, since the table below keeps a pointer into it; a temporary would be gone
  // before the loop runs.
  const std::string strSummary = "7 files: 6 compared, 1 too short; 5 pairs, 1 identical\n";
  struct Case {
    const char* pszWhat;
    std::vector<std::string> arguments;
    int nStatus;
    const char* pszOutStart;  // what standard output begins with
    const char* pszErr;       // part of standard error; "" for empty
    bool bTsvExists;          // whether --output pairs.tsv is there after the run
  };
  // The first three cases complete and differ in what goes to which stream. The last two are
  // refused, and pairs.tsv must not exist afterwards, even though its own path could have been
  // written.
  const Case cases[] = {
      {"the pairs file on standard output, no table",
       {"--output", "-", strFiles},
       kExitCompleted,
       "Window\t64\nMinShared\t0\n",
       strSummary.c_str(),
       false},
      {"the page on standard output, the path on standard error",
       {"--html", "-", "--output", strTsv, strFiles},
       kExitCompleted,
       "<!DOCTYPE html>",
       "Report: ",
       true},
      {"--quiet: the table, nothing on standard error",
       {"--quiet", "--output", strTsv, strFiles},
       kExitCompleted,
       "",
       "",
       true},
      {"two outputs that are one file",
       {"--output", strTsv, "--html", strTsv, strFiles},
       kExitUsage,
       "",
       "zentor: The report and the --html file are one file: ",
       false},
      {"a page that cannot be created is refused before the run",
       {"--output", strTsv, "--html", (m_dir / "no" / "page.html").string(), strFiles},
       kExitFailed,
       "",
       "zentor: Can't create output file: ",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    // Removes what an earlier case left, so that the check for the file at the end speaks of this
    // run alone; it does no harm when there is no file.
    fs::remove(strTsv);
    std::vector<std::string> arguments = {"--all-pairs", "--window", "64"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    std::string strOut, strErr;
    EXPECT_EQ(Run(arguments, strOut, strErr), c.nStatus) << strErr;
    // Only the beginning is compared, so an empty pszOutStart accepts whatever was printed.
    EXPECT_EQ(strOut.substr(0, std::strlen(c.pszOutStart)), c.pszOutStart);
    // Searching for an empty text would succeed in any output, so "" is handled apart and means
    // that standard error is empty.
    if (*c.pszErr == '\0') {
      EXPECT_EQ(strErr, "");
    } else {
      EXPECT_NE(strErr.find(c.pszErr), std::string::npos) << strErr;
    }
    EXPECT_EQ(fs::exists(strTsv), c.bTsvExists);
  }
  std::string strOut, strErr;
  // The reason comes with the missing file's name; the summary counts it.
  EXPECT_EQ(Run({"--all-pairs", "--window", "64", "--targets-from", strList, "--output", strTsv},
                strOut, strErr),
            kExitIncomplete);
  // The text stops at the colon because the reason after it comes from the system and differs
  // between platforms.
  EXPECT_NE(strErr.find("zentor: cannot open " + (m_dir / "files" / "missing.txt").string() + ": "),
            std::string::npos)
      << strErr;
  // The failed file makes the run incomplete, not failed: the other two are still compared and
  // their pair is counted.
  EXPECT_NE(strErr.find("3 files: 2 compared, 1 failed; 1 pair, 1 identical\n"), std::string::npos)
      << strErr;
  // A page on standard output holds the pairs, and the table stays off it.
  EXPECT_EQ(Run({"--all-pairs", "--window", "64", "--html", "-", strFiles}, strOut, strErr),
            kExitCompleted);
  // The column names with two spaces between them are the heading of the plain table, so their
  // absence shows that only the page was written.
  EXPECT_EQ(strOut.find("file_a  file_b"), std::string::npos);
}

// A pairs file that another run is writing is refused with its reason, and
// left as it was.
TEST_F(AllPairsRun, RefusesAPairsFileThatAnotherRunWrites) {
  const std::string strTsv = (m_dir / "pairs.tsv").string();
  COutputClaim other;
  std::string strReason;
  // This claim takes and locks the file before the run starts and is released only after the
  // checks, so the run meets it while it is held.
  ASSERT_TRUE(other.Open(strTsv.c_str(), strReason)) << strReason;
  ASSERT_TRUE(other.Lock(strReason)) << strReason;
  std::string strOut, strErr;
  EXPECT_EQ(Run({"--all-pairs", "--output", strTsv, (m_dir / "files").string()}, strOut, strErr),
            kExitFailed);
  EXPECT_EQ(strErr, "zentor: Can't use output file: " + strTsv + " (another run is writing it)\n");
  // No header was written: the run gave up before touching the file's contents.
  EXPECT_EQ(ReadFileText(strTsv), "");
  other.Release(true);
}

// Standard output that fails (a full device) fails the run, with the reason,
// whether it carries the table or the JSON Lines.
TEST_F(AllPairsRun, AFullStandardOutputFailsTheRun) {
  for (const bool bJson : {false, true}) {
    SCOPED_TRACE(bJson ? "--json" : "the table");
    // This Linux device opens like any file, but each write to it fails for lack of space.
    std::FILE* pFull = std::fopen("/dev/full", "w");
    if (pFull == nullptr) GTEST_SKIP() << "no /dev/full on this system";
    std::FILE* pErr = std::tmpfile();
    // The path has to stay the third argument, since the expected message below reads it as
    // arguments[2]; what is added later goes after it.
    std::vector<std::string> arguments = {"--all-pairs", "--output",
                                          (m_dir / "pairs.tsv").string()};
    if (bJson) arguments.push_back("--json");
    arguments.push_back((m_dir / "files").string());
    // Called directly because Run would supply its own standard output. So little text can wait in
    // the stream's buffer, and the failure may show only when the buffer is flushed, so the run
    // has to notice it then as well.
    EXPECT_EQ(RunCommandLine(arguments, pFull, pErr), kExitFailed);
    // No summary; with the JSON Lines the pairs file's path still follows, as
    // after a single-source run.
    const std::string strError =
        "zentor: Problem writing standard output (No space left on device)\n";
    EXPECT_EQ(ReadText(pErr), bJson ? strError + "Report: " + arguments[2] + "\n" : strError);
    std::fclose(pErr);
    std::fclose(pFull);
  }
}

TEST(PairsProgress, TheLineOfEachStage) {
  // A progress value with nothing set gives an empty line, whatever the time and the width.
  EXPECT_EQ(FormatPairsProgress({}, 5, 80), "");
  // 25 of 100 is 25%, and 65 seconds are shown as 1:05.
  EXPECT_EQ(FormatPairsProgress({PairsProgress::Stage::kIndexing, 25, 100, 0}, 65, 80),
            "Indexing  [25/100]   25%  1:05");
  // 3725 seconds are 3600 + 2 * 60 + 5, so an hour part appears and the minutes take two digits:
  // 1:02:05.
  EXPECT_EQ(FormatPairsProgress({PairsProgress::Stage::kPairing, 1000, 1000, 3874}, 3725, 80),
            "Pairs  [1000/1000]  100%  3874 pairs  1:02:05");
  // A width of 11 leaves 10 characters, so the last column stays free.
  EXPECT_EQ(FormatPairsProgress({PairsProgress::Stage::kPairing, 1, 2, 3}, 0, 11), "Pairs  [1/");
}

}  // namespace
