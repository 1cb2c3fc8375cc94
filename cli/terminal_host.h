// The command line's side of a batch run: the run's progress becomes a
// progress line on standard error (when it is a terminal), messages and a line
// for each target that could not be compared become error lines on standard
// error, the rows are kept for the table, and the report is opened only when
// the user asked for it.
#pragma once

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "cli/progress.h"
#include "cli/status_line.h"

namespace zentor::cli {

class CTerminalHost : public CRunHost {
 public:
  // pErr receives the messages and, with bShowProgress, the progress line,
  // nColumns wide at most. bOpenReport: hand the report to the program
  // registered for ".xls" at the end of the run.
  CTerminalHost(std::FILE* pErr, bool bShowProgress, int nColumns, bool bOpenReport);

  void ShowProgress(const RunProgress& progress) override;
  void ShowMessage(const char* pszText) override;
  void OpenReport(const char* pszPath) override;
  void RunFinished() override;
  void RowWritten(long nIndex, long nCount, const BatchRow& row) override;
  void ReportCreated(const char* pszPath) override { m_strReportPath = pszPath; }

  const std::vector<BatchRow>& Rows() const { return m_rows; }
  // True when the report was to be opened and could not be.
  bool OpenFailed() const { return m_bOpenFailed; }
  // The report's path; empty when no report was created.
  const std::string& ReportPath() const { return m_strReportPath; }

 private:
  void DrawProgress();
  void ClearProgress();

  std::FILE* m_pErr;
  bool m_bShowProgress;
  int m_nColumns;
  bool m_bOpenReport;
  std::mutex m_mutex;  // comparers report from their own threads
  bool m_bOpenFailed = false;
  ProgressState m_progress;
  CStatusLine m_line;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
  std::vector<BatchRow> m_rows;
  std::string m_strReportPath;
};

}  // namespace zentor::cli
