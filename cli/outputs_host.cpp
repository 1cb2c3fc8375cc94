// Starting the outputs when the report is created, one row at a time, and
// their end.
#include "cli/outputs_host.h"

#include <ctime>

#include "cli/run_steps.h"
#include "report/json_rows.h"
#include "report/local_time.h"
#include "report/segments_file.h"

namespace zentor::cli {

namespace {

HtmlJob MakeHtmlJob(const Options& options, const RunHeader& header) {
  HtmlJob job;
  job.run = header;
  // A list of targets or a single TARGET file leave the run's directory empty.
  if (!header.strDirectory.empty()) {
    // With the filter "*.txt" and subfolders on, the page shows "*.txt (and the folders below)".
    job.strFilter = options.strFilter + (options.bSubfolders ? " (and the folders below)" : "");
  }
  job.strDate = LocalTimeText();
  return job;
}

}  // namespace

// Only Create can fail here; taking standard output for "-" always gives true. On false, the
// message is in the file object.
bool COutputsHost::Open(COutputFile& file, const std::string& strPath) {
  if (strPath != kStandardStream) return file.Create(strPath);
  file.Attach(m_pOut, "standard output");
  return true;
}

COutputsHost::COutputsHost(const Options& options, CRequestFlags& flags, std::FILE* pOut,
                           std::FILE* pErr, bool bShowProgress, int nColumns)
    : CTerminalHost(pErr, bShowProgress, nColumns, options.bOpen),
      m_options(options),
      m_flags(flags),
      m_pOut(pOut),
      m_out(pOut, flags) {}

// Marks the outputs as failed and asks the run to stop through the shared flags; it does not
// itself unwind the caller, which goes on after this returns.
void COutputsHost::Failed(const std::string& strMessage) {
  ShowMessage(strMessage.c_str());
  m_bFailed = true;
  m_flags.RequestStop();
}

void COutputsHost::FileFailed(const COutputFile& file) {
  // A reader that went away leaves m_bFailed unset, so Finish can still return true.
  if (file.ReaderGone()) {
    m_out.ReaderGone();
  } else {
    Failed(file.Message());
  }
}

void COutputsHost::WriteOut(const std::string& strText) {
  std::string strMessage;
  if (!m_out.Write(strText, strMessage)) Failed(strMessage);
}

void COutputsHost::ComparisonsStarting(const RunHeader& header) {
  m_nSourceLength = header.nSourceLength;
  if (!m_options.strSegments.empty()) {
    if (Open(m_segments, m_options.strSegments)) {
      m_segments.Write(kSegmentsHeader);
    } else {
      Failed(m_segments.Message());
    }
  }
  if (!m_options.strHtml.empty())
    m_pHtml = std::make_unique<CHtmlReport>(MakeHtmlJob(m_options, header));
}

void COutputsHost::RowRuns(long nIndex, const BatchRow& row, std::vector<SharedRun>& runs,
                           std::vector<SharedSpan>& spans) {
  (void)nIndex, (void)row;
  // Swapping takes the row's runs without a copy and hands the caller the vectors that RowWritten
  // emptied. This call must therefore come before RowWritten for the same row.
  m_runs.swap(runs);
  m_spans.swap(spans);
}

void COutputsHost::RowWritten(long nIndex, long nCount, const BatchRow& row) {
  CTerminalHost::RowWritten(nIndex, nCount, row);
  if (m_segments.IsOpen()) {
    m_segments.Write(SegmentLines(row.strFile, m_runs));
    // Flushing after each row brings a write error to light at that row, not at the end of a long
    // run.
    if (!m_segments.Flush()) {
      // Close comes before FileFailed because it is Close that composes the message for a failed
      // write.
      m_segments.Close();
      FileFailed(m_segments);
    }
  }
  if (m_pHtml) m_pHtml->AddRow(row, m_runs, m_spans, row.bSourceItself);
  if (m_options.bJson) {
    const std::string strRow = JsonRow(row);
    // substr(1) drops the row's own opening brace so that the source can go in front: {"k":1} with
    // source a.txt becomes {"source":"a.txt","k":1}.
    WriteOut(m_strRowSource.empty()
                 ? strRow
                 : "{\"source\":" + JsonString(m_strRowSource) + "," + strRow.substr(1));
  }
  // Emptied so that a row for which RowRuns was not called does not inherit the runs of the row
  // before.
  m_runs.clear();
  m_spans.clear();
}

bool COutputsHost::Finish() {
  if (m_segments.IsOpen() && !m_segments.Close()) FileFailed(m_segments);
  if (m_pHtml) {
    COutputFile html;
    if (Open(html, m_options.strHtml)) html.Write(m_pHtml->Page());
    // This one check covers both failures: after a failed Create, Close returns false and keeps
    // the creation message.
    if (!html.Close()) FileFailed(html);
    // Dropping the page keeps a second call of Finish from writing it again.
    m_pHtml.reset();
  }
  return !m_bFailed;
}

}  // namespace zentor::cli
