// Writing the all-pairs table, JSON lines and summary.
#include "cli/pairs_texts.h"

#include <algorithm>
#include <array>
#include <utility>

#include "report/json_rows.h"
#include "report/printable_text.h"
#include "support/format_text.h"

namespace zentor::cli {

// Works in two passes: all cells are turned into text first, then the widest cell of each column
// sets the padding. The rows' file numbers index astrNames, so it must be the same list that the
// run numbered.
std::string FormatPairsTable(const std::vector<std::string>& astrNames,
                             const std::vector<PairRow>& rows) {
  constexpr std::size_t kColumns = 5;
  std::vector<std::array<std::string, kColumns>> cells;
  // The headings are an ordinary first line, so they count towards the column widths; with no
  // pairs they are the whole table.
  cells.push_back({"file_a", "file_b", "a_in_b", "b_in_a", "identical"});
  for (const PairRow& row : rows) {
    // Names are made printable before they are measured, so the widths fit the text actually
    // shown.
    cells.push_back({Printable(astrNames[row.nFileA]), Printable(astrNames[row.nFileB]),
                     FormatText("%.6f", row.dAInB), FormatText("%.6f", row.dBInA),
                     row.bIdentical ? "yes" : ""});
  }
  std::array<std::size_t, kColumns> anWidth{};
  for (const auto& line : cells) {
    for (std::size_t k = 0; k < kColumns; ++k) anWidth[k] = std::max(anWidth[k], line[k].size());
  }
  std::string strTable;
  for (const auto& line : cells) {
    std::string strLine;
    for (std::size_t k = 0; k < kColumns; ++k) {
      // Never negative, as the width is the maximum over these same cells. A share such as
      // "0.500000" has 8 characters, so the heading "a_in_b" gets 2 blanks in front.
      const std::string strPad(anWidth[k] - line[k].size(), ' ');
      if (k > 0) strLine += "  ";
      // The shares line up on the right, the names and the mark on the left.
      strLine += k == 2 || k == 3 ? strPad + line[k] : line[k] + strPad;
    }
    while (!strLine.empty() && strLine.back() == ' ') strLine.pop_back();
    strTable += strLine + "\n";
  }
  return strTable;
}

// The key "identical" is written only when true; a reader of the lines must take its absence as
// false.
std::string JsonPairLine(const std::string& strA, const std::string& strB, const PairRow& row) {
  return "{\"file_a\":" + JsonString(strA) + ",\"file_b\":" + JsonString(strB) +
         ",\"a_in_b\":" + JsonNumber(row.dAInB) + ",\"b_in_a\":" + JsonNumber(row.dBInA) +
         ",\"len_a\":" + std::to_string(row.nLengthA) +
         ",\"len_b\":" + std::to_string(row.nLengthB) +
         (row.bIdentical ? ",\"identical\":true}\n" : "}\n");
}

// Shares the output with the pair lines; the "status" key, which those lack, tells the two apart.
std::string JsonTooShortLine(const std::string& strFile, std::uint32_t nLength) {
  return "{\"file\":" + JsonString(strFile) +
         ",\"status\":\"too_short\",\"len\":" + std::to_string(nLength) + "}\n";
}

std::string PairsSummaryLine(const PairsCounts& counts) {
  // Files too short or failed are among those read, so they are taken off: 10 read, 2 too short
  // and 1 failed gives 7 compared. The counts are unsigned, and std::min keeps the difference from
  // wrapping round below zero.
  const std::size_t nCompared =
      counts.nRead - std::min(counts.nRead, counts.nTooShort + counts.nFailed);
  // Groups with a count of zero are left out of the line. With 12 files of which 10 were read, 2
  // are "not reached", as after a run stopped early.
  const std::pair<std::size_t, const char*> others[] = {
      {counts.nTooShort, "too short"},
      {counts.nFailed, "failed"},
      {counts.nFiles - std::min(counts.nFiles, counts.nRead), "not reached"}};
  // With the numbers above and one pair, the line reads "12 files: 7 compared, 2 too short, 1
  // failed, 2 not reached; 1 pair".
  std::string strLine = std::to_string(counts.nFiles) +
                        (counts.nFiles == 1 ? " file: " : " files: ") + std::to_string(nCompared) +
                        " compared";
  for (const auto& [nCount, pszWhat] : others) {
    if (nCount > 0) strLine += ", " + std::to_string(nCount) + " " + pszWhat;
  }
  strLine += "; " + std::to_string(counts.nPairs) + (counts.nPairs == 1 ? " pair" : " pairs");
  if (counts.nIdentical > 0) strLine += ", " + std::to_string(counts.nIdentical) + " identical";
  if (counts.nLeftOut > 0) {
    strLine += "; " + std::to_string(counts.nLeftOut) +
               (counts.nLeftOut == 1 ? " file" : " files") + " left out by --filter";
  }
  return strLine + "\n";
}

}  // namespace zentor::cli
