// The run host of the zentor program with the outputs that go beyond the
// table: the list of shared runs (--segments), the rows as JSON Lines on
// standard output (--json) and the HTML report (--html). Each output is
// written as the rows arrive (the HTML page at the end), to its file or, for
// "-", to standard output; one that fails is told on standard error and does
// not stop the others.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/html_report.h"
#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/terminal_host.h"

namespace zentor::cli {

class COutputsHost : public CTerminalHost {
 public:
  COutputsHost(const Options& options, std::FILE* pOut, std::FILE* pErr, bool bShowProgress,
               int nColumns);

  void ComparisonsStarting() override;
  void RowRuns(long nIndex, const BatchRow& row, std::vector<SharedRun>& runs) override;
  void RowWritten(long nIndex, long nCount, const BatchRow& row) override;

  // Completes the files once the run is over; false when one of them could
  // not be created or written (its message already shown).
  bool Finish();

 private:
  void Failed(COutputFile& file);
  // Creates the file at strPath, or takes standard output for "-".
  bool Open(COutputFile& file, const std::string& strPath);

  const Options& m_options;
  std::FILE* m_pOut;
  COutputFile m_segments;
  std::unique_ptr<CHtmlReport> m_pHtml;
  std::vector<SharedRun> m_runs;  // of the row about to be written
  bool m_bFailed = false;
};

}  // namespace zentor::cli
