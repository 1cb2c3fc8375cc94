// Building the all-pairs page: the job, the files, the order and families,
// and the pairs with their strips as numbers that the page's script draws.
#include "report/pairs_page.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "report/file_groups.h"
#include "report/html_report.h"
#include "report/json_rows.h"
#include "report/page_assets.h"
#include "report/page_frame.h"
#include "report/short_name.h"
#include "report/utf8_text.h"

namespace zentor {

namespace {

// Turns the pairs of a run into one HTML page. AddPair takes them one by one: it keeps numbers and
// shares in m_pairs for the grouping, and appends the pair's finished JSON, its stretches reduced
// by StripPixels, to m_strPairData. Page then groups the files and puts the frame around one JSON
// object for the script. File numbers tie the parts together: they index m_astrNames and
// m_anLengths, which must be equally long.
std::string Share(double dValue) {
  char szValue[32];
  std::snprintf(szValue, sizeof szValue, "%.6g", dValue);
  return szValue;
}

// A name as a JSON string that may stand inside the page's script element:
// no "<", so no "</script>" can end it early.
std::string ScriptString(const std::string& strText) {
  std::string strJson;
  for (const char c : JsonString(strText)) {
    // The JSON escape reads back as the same character, so "a<b" still reaches the script as that
    // name.
    if (c == '<') {
      strJson += "\\u003c";
    } else {
      strJson += c;
    }
  }
  return strJson;
}

void AppendNumbers(std::string& strOut, const std::vector<std::uint32_t>& values) {
  strOut += '[';
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) strOut += ',';
    strOut += std::to_string(values[k]);
  }
  strOut += ']';
}

}  // namespace

std::vector<std::uint32_t> StripPixels(const CoveredStretch* pStretches, std::uint32_t nCount,
                                       std::uint32_t nLength, std::uint32_t nWidth) {
  std::vector<std::uint32_t> anPixels;
  // An empty file has an empty strip; this also keeps the divisions below from dividing by zero.
  if (nLength == 0) return anPixels;
  for (std::uint32_t k = 0; k < nCount; ++k) {
    // The start rounds down and the end up, in 64 bits because offset times width can pass 32.
    // With length 1000 and width 360, bytes 10 to 13 become pixels 3 to 5.
    const auto nFirst =
        static_cast<std::uint32_t>(std::uint64_t{pStretches[k].nBegin} * nWidth / nLength);
    auto nEnd = static_cast<std::uint32_t>(
        (std::uint64_t{pStretches[k].nEnd} * nWidth + nLength - 1) / nLength);
    // An empty stretch on a pixel's border would round to nothing: 500 to 500 of 1000 gives 180
    // and 180, and is widened to 181.
    if (nEnd <= nFirst) nEnd = nFirst + 1;
    // Only the last end is compared, so stretches must come sorted by their begin. After 3 to 5,
    // bytes 14 to 20 give 5 to 8 and the two merge into 3 to 8; max keeps the end when a stretch
    // lies inside the one before.
    if (!anPixels.empty() && nFirst <= anPixels.back()) {
      anPixels.back() = std::max(anPixels.back(), nEnd);
    } else {
      anPixels.push_back(nFirst);
      anPixels.push_back(nEnd);
    }
  }
  return anPixels;
}

CPairsPage::CPairsPage(PairsPageJob job, std::vector<std::string> astrNames,
                       std::vector<std::uint32_t> anLengths)
    : m_job(std::move(job)), m_astrNames(std::move(astrNames)), m_anLengths(std::move(anLengths)) {}

void CPairsPage::AddPair(const PairRow& row) {
  // Both file numbers must be below the count of names, as Page indexes with them unchecked.
  m_pairs.push_back({row.nFileA, row.nFileB, row.dAInB, row.dBInA});
  if (!m_strPairData.empty()) m_strPairData += ",\n";
  m_strPairData += "[" + std::to_string(row.nFileA) + "," + std::to_string(row.nFileB) + "," +
                   Share(row.dAInB) + "," + Share(row.dBInA) + ",";
  AppendNumbers(m_strPairData,
                StripPixels(row.pStretchesA, row.nStretchesA, row.nLengthA, kStripWidth));
  m_strPairData += ",";
  AppendNumbers(m_strPairData,
                StripPixels(row.pStretchesB, row.nStretchesB, row.nLengthB, kStripWidth));
  m_strPairData += "]";
}

std::string CPairsPage::Page() const {
  std::vector<FileLink> links;
  links.reserve(m_pairs.size());
  // The larger share is the link's strength, so a small file contained in a big one links
  // strongly: 0.9 and 0.1 count as 0.9.
  for (const Pair& p : m_pairs) links.push_back({p.nFileA, p.nFileB, std::max(p.dAInB, p.dBInA)});
  const auto nFiles = static_cast<std::uint32_t>(m_astrNames.size());
  const FileGroups groups = GroupFiles(nFiles, std::move(links), m_job.dMinShared);

  std::string strPage = PageHead("Zentor: every file against every other", kPairsPageCss);
  strPage += PageJob("Zentor: every file against every other",
                     {{"Directory", m_job.strDirectory.empty() ? "(a list of files)"
                                                               : HtmlText(m_job.strDirectory)},
                      {"Filter", m_job.strFilter.empty() ? "(none)" : HtmlText(m_job.strFilter)},
                      {"Window", std::to_string(m_job.window.Bytes()) + " bytes"},
                      {"Minimum share", Share(m_job.dMinShared)},
                      {"Date", HtmlText(m_job.strDate)},
                      {"Files", std::to_string(nFiles)},
                      {"Pairs", std::to_string(m_pairs.size())},
                      {"Families", std::to_string(groups.families.size())}});
  strPage += kPairsPageSections;
  std::string strData = "{\"w\":" + std::to_string(kStripWidth) + ",\n\"files\":[";
  for (std::uint32_t f = 0; f < nFiles; ++f) {
    if (f > 0) strData += ",\n";
    // ShortName needs valid UTF-8, so the label is cut from the repaired name, while the full name
    // goes in beside it unshortened.
    strData += "[" + ScriptString(m_astrNames[f]) + "," + std::to_string(m_anLengths[f]) + "," +
               ScriptString(ShortName(ValidUtf8(m_astrNames[f]), kLabelLength)) + "]";
  }
  // The matrix holds the files with a pair, in the groups' order; the others
  // are only counted and listed.
  std::vector<bool> abPaired(nFiles, false);
  // A pair below dMinShared still marks its files, so a file can stand in the matrix without
  // belonging to a family.
  for (const Pair& p : m_pairs) abPaired[p.nFileA] = abPaired[p.nFileB] = true;
  std::vector<std::uint32_t> anOrder, anAlone;
  for (const std::uint32_t f : groups.anOrder) {
    if (abPaired[f]) anOrder.push_back(f);
  }
  for (std::uint32_t f = 0; f < nFiles; ++f) {
    if (!abPaired[f]) anAlone.push_back(f);
  }
  strData += "],\n\"order\":";
  AppendNumbers(strData, anOrder);
  strData += ",\n\"alone\":";
  AppendNumbers(strData, anAlone);
  strData += ",\n\"families\":[";
  for (std::size_t k = 0; k < groups.families.size(); ++k) {
    if (k > 0) strData += ",";
    AppendNumbers(strData, groups.families[k]);
  }
  // The pairs already carry their separators from AddPair; a run without pairs leaves an empty
  // array.
  strData += "],\n\"pairs\":[" + m_strPairData + "]}";
  strPage += PageEnd("zentor-pairs", strData, kPairsPageScript);
  return strPage;
}

}  // namespace zentor
