// The run host of the zentor program with the outputs that go beyond the
// table: the list of shared runs (--segments), the rows as JSON Lines on
// standard output (--json) and the HTML report (--html). Each output is
// written as the rows arrive (the HTML page at the end), to its file or, for
// "-", to standard output. Every write is checked, standard output's
// included: a failure is told on standard error and ends the run, as a
// failed report does; standard output closed by its reader (a pipe into
// "head") ends the run without a word.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/checked_out.h"
#include "cli/options.h"
#include "cli/terminal_host.h"
#include "engine/request_flags.h"
#include "report/html_report.h"
#include "report/output_file.h"

namespace zentor::cli {

class COutputsHost : public CTerminalHost {
 public:
  // flags: the run's, so that a failed output can end it.
  COutputsHost(const Options& options, CRequestFlags& flags, std::FILE* pOut, std::FILE* pErr,
               bool bShowProgress, int nColumns);

  void ComparisonsStarting(const RunHeader& header) override;
  void RowRuns(long nIndex, const BatchRow& row, std::vector<SharedRun>& runs,
               std::vector<SharedSpan>& spans) override;
  void RowWritten(long nIndex, long nCount, const BatchRow& row) override;

  // With several sources in one call: the JSON rows begin with "source",
  // the source they belong to.
  void SetRowSource(const std::string& strSource) { m_strRowSource = strSource; }

  // Writes the text to standard output and hands it on at once; a failure
  // is handled as above. Nothing more is written once one failed.
  void WriteOut(const std::string& strText);

  // Completes the files once the run is over; false when one of them (or
  // standard output, but for its reader going away) could not be created
  // or written (its message already shown).
  bool Finish();
  // True once an output other than a closed standard output failed.
  bool OutputFailed() const { return m_bFailed; }
  // Standard output's reader went away, or writing to it failed.
  bool OutClosed() const { return m_out.Closed(); }
  // The length of the source as the run read it; 0 before the comparisons.
  std::uint32_t SourceLength() const { return m_nSourceLength; }

 private:
  void Failed(const std::string& strMessage);
  // A file output failed: its reader gone (standard output into "head")
  // ends the run as WriteOut does, anything else as Failed.
  void FileFailed(const COutputFile& file);
  // Creates the file at strPath, or takes standard output for "-".
  bool Open(COutputFile& file, const std::string& strPath);

  const Options& m_options;
  CRequestFlags& m_flags;
  std::FILE* m_pOut;
  CCheckedOut m_out;
  COutputFile m_segments;
  std::unique_ptr<CHtmlReport> m_pHtml;
  std::vector<SharedRun> m_runs;    // of the row about to be written
  std::vector<SharedSpan> m_spans;  // of the row about to be written
  bool m_bFailed = false;
  std::uint32_t m_nSourceLength = 0;
  std::string m_strRowSource;
};

}  // namespace zentor::cli
