// Building the HTML report: the job and the rows as markup, the strips and
// plots as numbers that the page's script draws.
#include "cli/html_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "cli/html_page.h"
#include "cli/table.h"
#include "cli/utf8_text.h"

namespace zentor::cli {

namespace {

// Positions in kHeader, in the cells from TableCells and in adValues must agree, so a column added
// to one has to be added to the others. Position 0 (the file) and the last (the message) are text
// that AddRow writes itself; those between are numbers.
constexpr std::size_t kColumns = 10;
const char* const kHeader[kColumns] = {"File", "Len",     "cc",      "cc_quick", "time(ms)",
                                       "nseg", "max_seg", "min_seg", "med_seg",  "msg"};

// A number for the script to sort by; empty for none.
std::string SortValue(double dValue) {
  // AddRow passes NaN for a figure the row does not have, and that ends here as an empty data-v.
  if (!std::isfinite(dValue)) return "";
  char szValue[40];
  // 17 significant digits give back the same double when parsed, so two different values never
  // sort as equal.
  std::snprintf(szValue, sizeof szValue, "%.17g", dValue);
  return szValue;
}

// Neither string is escaped here, so this serves the number columns only; file names and messages
// go through HtmlText instead.
std::string Cell(const std::string& strValue, const std::string& strText) {
  return "<td data-v=\"" + strValue + "\">" + strText + "</td>";
}

// Pixel column of a source offset on a strip of nWidth pixels.
std::uint32_t Column(std::uint64_t nOffset, std::uint32_t nLength, std::uint32_t nWidth) {
  // Rounds down, with the product taken in 64 bits: offset 500 of 1000 on 600 pixels is column
  // 300. An offset equal to the length gives nWidth, one past the last column, so callers clamp
  // where that can happen. A length of 0 divides by 1.
  return static_cast<std::uint32_t>(nOffset * nWidth / std::max<std::uint32_t>(nLength, 1));
}

// Appends the numbers as a JSON array.
void AppendArray(std::string& strOut, std::initializer_list<std::uint64_t> values) {
  strOut += '[';
  for (const std::uint64_t nValue : values) {
    // Only the bracket just added can be the last character before the first number, so this works
    // on a string that already holds other arrays.
    if (strOut.back() != '[') strOut += ',';
    strOut += std::to_string(nValue);
  }
  strOut += ']';
}

}  // namespace

// Fits both element text and quoted attribute values, since both kinds of quote are replaced. The
// text is made valid UTF-8 first, and bytes of longer sequences then pass through unchanged.
std::string HtmlText(const std::string& strText) {
  const std::string strValid = ValidUtf8(strText);
  std::string strHtml;
  strHtml.reserve(strValid.size());
  for (const char c : strValid) {
    // Plain char may be signed; without the cast the bytes from 0x80 up would be negative and be
    // taken for control characters.
    const auto nCode = static_cast<unsigned char>(c);
    if (c == '&') {
      strHtml += "&amp;";
    } else if (c == '<') {
      strHtml += "&lt;";
    } else if (c == '>') {
      strHtml += "&gt;";
    } else if (c == '"') {
      strHtml += "&quot;";
    } else if (c == '\'') {
      strHtml += "&#39;";
    } else if (nCode < 0x20 || nCode == 0x7F) {
      char szPicture[16];
      // Control characters become their visible Unicode pictures: a line feed, 0x0A, gives
      // &#x240A; and DEL has its own picture at 0x2421.
      std::snprintf(szPicture, sizeof szPicture, "&#x%X;",
                    nCode == 0x7F ? 0x2421u : 0x2400u + nCode);
      strHtml += szPicture;
    } else {
      strHtml += c;
    }
  }
  return strHtml;
}

// The cover has one counter for each strip pixel; StripData adds to it row by row and Page writes
// it out.
CHtmlReport::CHtmlReport(HtmlJob job) : m_job(std::move(job)), m_anCover(kStripWidth, 0) {}

void CHtmlReport::AddRow(const BatchRow& row, const std::vector<SharedRun>& runs) {
  const std::vector<std::string> cells = TableCells(row);
  // A dCc of -1.0 marks a row without that figure, which must not be sorted as a number.
  const bool bCc = row.dCc != -1.0;
  // The values to sort by, apart from the text shown. The zeros at both ends only fill the places
  // of the text columns; the loop below skips them.
  const double adValues[kColumns] = {
      0,
      static_cast<double>(row.nLength),
      bCc ? row.dCc : std::nan(""),
      row.dQuick,
      static_cast<double>(row.nTimeMs),
      row.bFull ? row.nSegments : std::nan(""),
      row.bFull ? row.nMaxSegment : std::nan(""),
      row.bFull ? row.nMinSegment : std::nan(""),
      row.bFull ? static_cast<double>(row.fMedianSegment) : std::nan(""),
      0};
  // The row's place in the JSON "rows" array. It stays with the row however the table is sorted,
  // and it holds only while markup and data are appended together, once per call.
  m_strRows += "<tr data-i=\"" + std::to_string(m_nRows) + "\">";
  m_strRows += "<td>" + HtmlText(row.strFile) + "</td>";
  m_strRows += "<td class=\"strip\"><canvas width=\"" + std::to_string(kStripWidth) +
               "\" height=\"14\"></canvas></td><td class=\"plot\"><canvas width=\"" +
               std::to_string(kPlotSize) + "\" height=\"" + std::to_string(kPlotSize) +
               "\"></canvas></td>";
  for (std::size_t k = 1; k + 1 < kColumns; ++k)
    m_strRows += Cell(SortValue(adValues[k]), cells[k]);
  m_strRows += "<td class=\"msg\">" + HtmlText(row.strMessage) + "</td></tr>\n";
  // The comma goes before every row but the first, as JSON allows none after the last.
  if (m_nRows > 0) m_strData += ",\n";
  // StripData also adds this target to m_anCover, so it must be called exactly once per row;
  // PlotData changes nothing.
  m_strData += "{\"s\":" + StripData(runs) + ",\"d\":" + PlotData(row, runs) + "}";
  ++m_nRows;
}

// The strip's stretches: runs that share a pixel are merged into one stretch,
// [1, first pixel, end pixel, source, target, length] for a single run and
// [runs, first pixel, end pixel, source begin, source end] for several; each
// pixel of a stretch counts this target once.
std::string CHtmlReport::StripData(const std::vector<SharedRun>& runs) {
  const std::uint32_t nLength = m_job.nSourceLength;
  // Adding nLength - 1 before the division rounds the end up: with 600 pixels and 1000 bytes, end
  // 501 gives (300600 + 999) / 1000 = 301, not 300. The result is at least one pixel past nFirst,
  // so a tiny run still shows, and at most the strip's width.
  const auto endColumn = [nLength](std::uint64_t nEnd, std::uint32_t nFirst) {
    const std::uint32_t nColumn = Column(nEnd * kStripWidth + nLength - 1, nLength, 1);
    return std::min(std::max(nColumn, nFirst + 1), kStripWidth);
  };
  std::string strData = "[";
  // Only the inner loop advances k, and its nRuns == 0 test makes it take at least one run each
  // time. The merging relies on runs in rising source order.
  for (std::size_t k = 0; k < runs.size();) {
    const SharedRun& first = runs[k];
    const std::uint32_t nFirst = Column(first.nSource, nLength, kStripWidth);
    std::uint64_t nEnd = 0;
    std::size_t nRuns = 0;
    // The end column is worked out anew as nEnd grows, so runs can chain into one stretch. A run
    // that starts exactly at the end column shares no pixel and opens the next stretch.
    while (k < runs.size() && (nRuns == 0 || Column(runs[k].nSource, nLength, kStripWidth) <
                                                 endColumn(nEnd, nFirst))) {
      // A later run may lie inside an earlier, longer one, so the end must not move back.
      nEnd = std::max<std::uint64_t>(nEnd, std::uint64_t{runs[k].nSource} + runs[k].nLength);
      ++k, ++nRuns;
    }
    const std::uint32_t nEndColumn = endColumn(nEnd, nFirst);
    // The next stretch starts at or past nEndColumn, so no pixel is counted twice for one row.
    for (std::uint32_t c = nFirst; c < nEndColumn; ++c) ++m_anCover[c];
    if (strData.size() > 1) strData += ',';
    if (nRuns == 1) {
      AppendArray(strData, {1, nFirst, nEndColumn, first.nSource, first.nTarget, first.nLength});
    } else {
      AppendArray(strData, {nRuns, nFirst, nEndColumn, first.nSource, nEnd});
    }
  }
  return strData + "]";
}

// The plot's dots: the cells (y * size + x) that the runs pass, each run a
// diagonal from (source, target) to (source + length, target + length).
std::string CHtmlReport::PlotData(const BatchRow& row, const std::vector<SharedRun>& runs) const {
  const std::uint32_t nSide = kPlotSize;
  // Marking cells first drops the duplicates of runs that cross the same cell, and the indexes
  // come out in rising order.
  std::vector<bool> cells(std::size_t{nSide} * nSide, false);
  for (const SharedRun& run : runs) {
    // Two steps per cell: a run as long as the whole file moves at most half a cell per step, so
    // its diagonal has no gaps. The cost per run is the same whatever its length.
    const std::uint32_t nSteps = 2 * nSide;
    for (std::uint32_t k = 0; k <= nSteps; ++k) {
      // Goes from the first byte (k = 0) to the last (k = nSteps), not one past it. A run must
      // have at least one byte, or the subtraction wraps.
      const std::uint64_t nOffset = std::uint64_t{run.nLength - 1} * k / nSteps;
      const std::uint32_t x =
          std::min(Column(run.nSource + nOffset, m_job.nSourceLength, nSide), nSide - 1);
      const std::uint32_t y =
          std::min(Column(run.nTarget + nOffset, row.nLength, nSide), nSide - 1);
      cells[std::size_t{y} * nSide + x] = true;
    }
  }
  std::string strData = "[";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (!cells[i]) continue;
    if (strData.size() > 1) strData += ',';
    strData += std::to_string(i);
  }
  return strData + "]";
}

// Puts together the rows added so far without changing the report.
std::string CHtmlReport::Page() const {
  std::string strCover;
  for (const std::uint32_t nCount : m_anCover) {
    strCover += strCover.empty() ? "" : ",";
    strCover += std::to_string(nCount);
  }
  char szQuick[32];
  std::snprintf(szQuick, sizeof szQuick, "%4.2lf", m_job.dQuickFilter);
  std::string strPage = kPageStart;
  strPage += "<title>Zentor report: " + HtmlText(m_job.strSource) + "</title>\n";
  strPage += kPageStyle;
  strPage += "<h1>Zentor report</h1>\n<dl class=\"job\">";
  // The values are finished markup, since the loop below adds them as they are; text from the job
  // is escaped here.
  const std::pair<const char*, std::string> items[] = {
      {"Source", HtmlText(m_job.strSource)},
      {"Size", std::to_string(m_job.nSourceLength) + " bytes"},
      {"Directory",
       m_job.strDirectory.empty() ? "(a list of targets)" : HtmlText(m_job.strDirectory)},
      {"Filter", m_job.strFilter.empty() ? "(none)" : HtmlText(m_job.strFilter)},
      {"Window", std::to_string(m_job.nWindowSize) + " bytes"},
      {"Quick filter", szQuick},
      {"Date", HtmlText(m_job.strDate)},
      {"Targets", std::to_string(m_nRows)}};
  for (const auto& [pszName, strValue] : items) {
    strPage += std::string("<dt>") + pszName + "</dt><dd>" + strValue + "</dd>";
  }
  strPage += "</dl>\n";
  strPage += kPageOverview;
  strPage += "<table id=\"rows\"><thead><tr>";
  // Two more headers follow the first one, matching the strip and plot cells that AddRow puts
  // after the file name. They have no button, so they offer no sorting.
  for (std::size_t k = 0; k < kColumns; ++k) {
    const bool bText = k == 0 || k == kColumns - 1;
    strPage += std::string("<th aria-sort=\"none\"") + (bText ? " class=\"text\"" : "") +
               "><button type=\"button\" data-type=\"" + (bText ? "text" : "number") + "\">" +
               kHeader[k] + "</button></th>";
    if (k == 0)
      strPage +=
          "<th class=\"text\">Where in the source</th><th class=\"text\">Source against "
          "target</th>";
  }
  strPage += "</tr></thead>\n<tbody>\n";
  strPage += m_strRows;
  strPage += "</tbody></table>\n<script type=\"application/json\" id=\"zentor-data\">";
  // Only fixed keys, digits and punctuation get in here, so nothing needs escaping inside the
  // script element. "w" and "p" are the canvas sizes AddRow used.
  strPage += "{\"len\":" + std::to_string(m_job.nSourceLength) +
             ",\"w\":" + std::to_string(kStripWidth) + ",\"p\":" + std::to_string(kPlotSize) +
             ",\"cover\":[" + strCover + "],\n\"rows\":[" + m_strData + "]}";
  strPage += "</script>\n";
  // The script comes after the table and the data that it reads.
  strPage += kPageScript;
  return strPage;
}

}  // namespace zentor::cli
