// Building the HTML report: the job and the rows as markup, the strips and
// plots as numbers that the page's script draws.
#include "report/html_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "batch/outcome_words.h"
#include "report/page_assets.h"
#include "report/page_frame.h"
#include "report/table.h"
#include "report/utf8_text.h"

namespace zentor {

namespace {

// A number for the script to sort by; empty for none.
std::string SortValue(double dValue) {
  if (!std::isfinite(dValue)) return "";
  char szValue[40];
  std::snprintf(szValue, sizeof szValue, "%.17g", dValue);
  return szValue;
}

std::string Cell(const std::string& strValue, const std::string& strText) {
  return "<td data-v=\"" + strValue + "\">" + strText + "</td>";
}

// Pixel column of a source offset on a strip of nWidth pixels.
std::uint32_t Column(std::uint64_t nOffset, std::uint32_t nLength, std::uint32_t nWidth) {
  return static_cast<std::uint32_t>(nOffset * nWidth / std::max<std::uint32_t>(nLength, 1));
}

// The pixel column after a stretch of the strip that ends at source offset
// nEnd and begins in pixel nFirst: at least one pixel wide.
std::uint32_t EndColumn(std::uint64_t nEnd, std::uint32_t nLength, std::uint32_t nFirst) {
  constexpr std::uint32_t nWidth = CHtmlReport::kStripWidth;
  const std::uint32_t nColumn = Column(nEnd * nWidth + nLength - 1, nLength, 1);
  return std::min(std::max(nColumn, nFirst + 1), nWidth);
}

// Appends the numbers as a JSON array.
void AppendArray(std::string& strOut, std::initializer_list<std::uint64_t> values) {
  strOut += '[';
  for (const std::uint64_t nValue : values) {
    if (strOut.back() != '[') strOut += ',';
    strOut += std::to_string(nValue);
  }
  strOut += ']';
}

}  // namespace

std::string HtmlText(const std::string& strText) {
  const std::string strValid = ValidUtf8(strText);
  std::string strHtml;
  strHtml.reserve(strValid.size());
  for (const char c : strValid) {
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
      std::snprintf(szPicture, sizeof szPicture, "&#x%X;",
                    nCode == 0x7F ? 0x2421u : 0x2400u + nCode);
      strHtml += szPicture;
    } else {
      strHtml += c;
    }
  }
  return strHtml;
}

CHtmlReport::CHtmlReport(HtmlJob job) : m_job(std::move(job)), m_anCover(kStripWidth, 0) {}

void CHtmlReport::AddRow(const BatchRow& row, const std::vector<SharedRun>& runs,
                         const std::vector<SharedSpan>& spans, bool bSourceItself) {
  const std::vector<std::string> cells = TableCells(row);
  const double dNone = std::nan("");
  const double adValues[] = {0,
                             HasLength(row) ? static_cast<double>(row.nLength) : dNone,
                             HasCc(row) ? row.dCc : dNone,
                             row.dSrcShared,
                             row.dTgtShared,
                             row.bQuickComputed ? row.dQuick : dNone,
                             static_cast<double>(row.nTimeMs),
                             row.bFull ? row.segments.nCount : dNone,
                             row.bFull ? row.segments.nMax : dNone,
                             row.bFull ? row.segments.nMin : dNone,
                             row.bFull ? static_cast<double>(row.segments.fMedian) : dNone,
                             0};
  m_strRows += "<tr data-i=\"" + std::to_string(m_nRows) + "\">";
  m_strRows += "<td class=\"file\">" + HtmlText(row.strFile);
  if (bSourceItself) m_strRows += "<br><small>the source itself</small>";
  m_strRows += "</td><td class=\"strip\"><canvas width=\"" + std::to_string(kStripWidth) +
               "\" height=\"16\"></canvas></td><td class=\"plot\"><canvas width=\"" +
               std::to_string(kPlotSize) + "\" height=\"" + std::to_string(kPlotSize) +
               "\"></canvas></td>";
  for (std::size_t k = 1; k + 1 < cells.size(); ++k)
    m_strRows += Cell(SortValue(adValues[k]), cells[k]);
  m_strRows += "<td class=\"msg\">" + HtmlText(RowMessage(row)) + "</td></tr>\n";
  if (m_nRows > 0) m_strData += ",\n";
  m_strData += "{\"s\":" + StripData(runs, !bSourceItself) + ",\"d\":" + PlotData(row, runs) +
               ",\"c\":" + SpanData(spans) + "}";
  ++m_nRows;
  if (bSourceItself) ++m_nSourceItself;
}

// The strip's stretches: runs that share a pixel are merged into one stretch,
// [1, first pixel, end pixel, source, target, length] for a single run and
// [runs, first pixel, end pixel, source begin, source end] for several; with
// bCount, each pixel of a stretch counts this target once in the overview.
std::string CHtmlReport::StripData(const std::vector<SharedRun>& runs, bool bCount) {
  const std::uint32_t nLength = m_job.run.nSourceLength;
  std::string strData = "[";
  for (std::size_t k = 0; k < runs.size();) {
    const SharedRun& first = runs[k];
    const std::uint32_t nFirst = Column(first.nSource, nLength, kStripWidth);
    std::uint64_t nEnd = 0;
    std::size_t nRuns = 0;
    while (k < runs.size() && (nRuns == 0 || Column(runs[k].nSource, nLength, kStripWidth) <
                                                 EndColumn(nEnd, nLength, nFirst))) {
      nEnd = std::max<std::uint64_t>(nEnd, std::uint64_t{runs[k].nSource} + runs[k].nLength);
      ++k, ++nRuns;
    }
    const std::uint32_t nEndColumn = EndColumn(nEnd, nLength, nFirst);
    if (bCount) {
      for (std::uint32_t c = nFirst; c < nEndColumn; ++c) ++m_anCover[c];
    }
    if (strData.size() > 1) strData += ',';
    if (nRuns == 1) {
      AppendArray(strData, {1, nFirst, nEndColumn, first.nSource, first.nTarget, first.nLength});
    } else {
      AppendArray(strData, {nRuns, nFirst, nEndColumn, first.nSource, nEnd});
    }
  }
  return strData + "]";
}

// The stretches that shared windows cover, merged where they share a pixel:
// [first pixel, end pixel, source begin, source end].
std::string CHtmlReport::SpanData(const std::vector<SharedSpan>& spans) const {
  const std::uint32_t nLength = m_job.run.nSourceLength;
  std::string strData = "[";
  for (std::size_t k = 0; k < spans.size();) {
    const std::uint32_t nFirst = Column(spans[k].nBegin, nLength, kStripWidth);
    const std::uint32_t nBegin = spans[k].nBegin;
    std::uint32_t nEnd = spans[k].nEnd;
    for (++k; k < spans.size() &&
              Column(spans[k].nBegin, nLength, kStripWidth) < EndColumn(nEnd, nLength, nFirst);
         ++k) {
      nEnd = std::max(nEnd, spans[k].nEnd);
    }
    if (strData.size() > 1) strData += ',';
    AppendArray(strData, {nFirst, EndColumn(nEnd, nLength, nFirst), nBegin, nEnd});
  }
  return strData + "]";
}

// The plot's dots: the cells (y * size + x) that the runs pass, each run a
// diagonal from (source, target) to (source + length, target + length).
std::string CHtmlReport::PlotData(const BatchRow& row, const std::vector<SharedRun>& runs) const {
  const std::uint32_t nSide = kPlotSize;
  std::vector<bool> cells(std::size_t{nSide} * nSide, false);
  for (const SharedRun& run : runs) {
    const std::uint32_t nSteps = 2 * nSide;
    for (std::uint32_t k = 0; k <= nSteps; ++k) {
      const std::uint64_t nOffset = std::uint64_t{run.nLength - 1} * k / nSteps;
      const std::uint32_t x =
          std::min(Column(run.nSource + nOffset, m_job.run.nSourceLength, nSide), nSide - 1);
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

// The table's column names, each a button that sorts by it (an underscore
// may break a name across lines), with the strip's scale and the plot's axes
// after File.
std::string CHtmlReport::HeaderRow() const {
  const std::vector<std::string>& header = TableHeader();
  std::string strRow;
  for (std::size_t k = 0; k < header.size(); ++k) {
    const bool bText = k == 0 || k + 1 == header.size();
    std::string strName = header[k];
    const std::size_t nUnderscore = strName.find('_');
    if (nUnderscore != std::string::npos) strName.insert(nUnderscore + 1, "<wbr>");
    strRow += std::string("<th aria-sort=\"none\"") + (bText ? " class=\"text\"" : "") +
              "><button type=\"button\" data-type=\"" + (bText ? "text" : "number") + "\">" +
              strName + "</button></th>";
    if (k > 0) continue;
    const std::uint32_t nLength = m_job.run.nSourceLength;
    strRow += "<th class=\"text\">Where in the source<div class=\"scale\" style=\"width:" +
              std::to_string(kStripWidth) + "px\"><span>0</span><span>" +
              std::to_string(nLength / 2) + "</span><span>" + std::to_string(nLength) +
              " bytes</span></div></th>";
    strRow += "<th class=\"text axes\">Source across &rarr;<br>target down &darr;</th>";
  }
  return strRow;
}

std::string CHtmlReport::Page() const {
  std::string strCover;
  for (const std::uint32_t nCount : m_anCover) {
    strCover += strCover.empty() ? "" : ",";
    strCover += std::to_string(nCount);
  }
  char szQuick[32];
  std::snprintf(szQuick, sizeof szQuick, "%4.2lf", m_job.run.dQuickFilter);
  std::string strPage =
      PageHead("Zentor report: " + HtmlText(m_job.run.strSourceFile), kReportPageCss);
  strPage +=
      PageJob("Zentor report",
              {{"Source", HtmlText(m_job.run.strSourceFile)},
               {"Size", std::to_string(m_job.run.nSourceLength) + " bytes"},
               {"Directory", m_job.run.strDirectory.empty() ? "(a list of targets)"
                                                            : HtmlText(m_job.run.strDirectory)},
               {"Filter", m_job.strFilter.empty() ? "(none)" : HtmlText(m_job.strFilter)},
               {"Window", std::to_string(m_job.run.window.Bytes()) + " bytes"},
               {"Quick filter", szQuick},
               {"Date", HtmlText(m_job.strDate)},
               {"Targets", std::to_string(m_nRows)}});
  strPage += kReportPageSections;
  strPage += "<table id=\"rows\"><thead><tr>" + HeaderRow();
  strPage += "</tr></thead>\n<tbody>\n";
  strPage += m_strRows;
  strPage += "</tbody></table>\n";
  strPage +=
      PageEnd("zentor-data",
              "{\"len\":" + std::to_string(m_job.run.nSourceLength) +
                  ",\"w\":" + std::to_string(kStripWidth) + ",\"p\":" + std::to_string(kPlotSize) +
                  ",\"self\":" + std::to_string(m_nSourceItself) + ",\"cover\":[" + strCover +
                  "],\n\"rows\":[" + m_strData + "]}",
              kReportPageScript);
  return strPage;
}

}  // namespace zentor
