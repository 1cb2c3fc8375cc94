// The HTML report (--html): one self-contained page (inline style, script and
// data; nothing fetched) with the job, the rows in a table that sorts by any
// column, and where the shared content lies: for each target a coverage strip
// of the source (the runs behind cc, and beside them the stretches that
// windows shared with the target cover, behind src_shared) and a small plot
// of source offset against target offset, and at the top the source covered
// by any target (but the source itself, when it is among the targets) and by
// how many.
//
// Runs finer than a pixel are merged as the rows arrive, so the page's size
// grows with the number of targets and pixels, not with the number of runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace zentor {

// The page's job: the run's header, and what the command line adds to it.
struct HtmlJob {
  RunHeader run;          // its directory is left out with a list of targets
  std::string strFilter;  // empty with a list of targets
  std::string strDate;
};

class CHtmlReport {
 public:
  static constexpr std::uint32_t kStripWidth = 400;  // pixels across the source
  static constexpr std::uint32_t kPlotSize = 48;     // pixels of the offset plot's sides

  explicit CHtmlReport(HtmlJob job);

  // A row with its runs and the source's stretches that shared windows
  // cover; bSourceItself: the target is the source file, which then counts
  // toward no coverage of the overview.
  void AddRow(const BatchRow& row, const std::vector<SharedRun>& runs,
              const std::vector<SharedSpan>& spans = {}, bool bSourceItself = false);
  std::string Page() const;

 private:
  std::string StripData(const std::vector<SharedRun>& runs, bool bCount);
  std::string SpanData(const std::vector<SharedSpan>& spans) const;
  std::string HeaderRow() const;
  std::string PlotData(const BatchRow& row, const std::vector<SharedRun>& runs) const;

  HtmlJob m_job;
  std::string m_strRows;                 // the table's rows
  std::string m_strData;                 // each row's strip and plot, as JSON
  std::vector<std::uint32_t> m_anCover;  // targets that share some byte of each strip pixel
  long m_nRows = 0;
  long m_nSourceItself = 0;  // rows of the source file itself
};

// A text as HTML shows it: valid UTF-8, the markup characters as entities,
// control characters as their visible pictures.
std::string HtmlText(const std::string& strText);

}  // namespace zentor
