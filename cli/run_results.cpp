// What a single-source run shows and gives back once it is over.
#include "cli/run_results.h"

#include <algorithm>
#include <string>

#include "cli/error_line.h"
#include "platform/file_system.h"
#include "platform/terminal.h"
#include "report/table.h"

namespace zentor::cli {

// A stop counts only as kStopped; kStoppedEarly has no rows to show, though both give the same
// exit status.
bool RowsBegan(BatchOutcome outcome) {
  return outcome == BatchOutcome::kCompleted || outcome == BatchOutcome::kStopped ||
         outcome == BatchOutcome::kWriteFailed;
}

void ShowResults(const Options& options, BatchOutcome outcome, COutputsHost& host, std::FILE* pOut,
                 std::FILE* pErr) {
  if (options.bQuiet || !RowsBegan(outcome)) return;
  const std::string& strReport = host.ReportPath();
  // The options still hold "-" for a report to standard output, because MakeBatchJob changes the
  // path in its own copy of the job; so this test tells a real file from the stream.
  const bool bReportFile = !strReport.empty() && options.job.strReportPath != kStandardStream;
  if (StandardOutputTaken(options)) {
    if (bReportFile) std::fprintf(pErr, "Report: %s\n", strReport.c_str());
    return;
  }
  // A width of 0 stands for an output that is no terminal.
  const int nColumns = IsTerminal(pOut) ? TerminalColumns(pOut) : 0;
  host.WriteOut((bReportFile ? strReport + "\n" : std::string()) +
                FormatTable(host.Rows(), nColumns));
}

// A stop outranks failed rows and an incomplete listing, which matter only for a completed run.
int ExitStatus(BatchOutcome outcome, Gathered gathered, const std::vector<BatchRow>& rows) {
  switch (outcome) {
    case BatchOutcome::kStoppedEarly:
    case BatchOutcome::kStopped:
      return kExitStopped;
    case BatchOutcome::kCompleted:
      break;
    default:
      return kExitFailed;
  }
  const bool bRowFailed = std::any_of(rows.begin(), rows.end(), [](const BatchRow& row) {
    return row.status == RowStatus::kFailed;
  });
  // One failed row, or a listing with a message, makes a completed run incomplete; filtered and
  // skipped rows leave it completed.
  return gathered == Gathered::kIncomplete || bRowFailed ? kExitIncomplete : kExitCompleted;
}

bool SourceIsUnreadable(const Options& options, std::FILE* pErr) {
  const std::string strProblem = zentor::FileProblem(options.job.strSourceFile.c_str());
  // An empty text means that no problem was found, and nothing is printed.
  if (strProblem.empty()) return false;
  PrintError(pErr, "Unable to open file: " + options.job.strSourceFile + " (" + strProblem + ")");
  return true;
}

}  // namespace zentor::cli
