// The course of an all-pairs command: the outputs, the files, the run, the
// table, the summary and the exit status.
#include "cli/all_pairs_command.h"

#include <string>
#include <utility>
#include <vector>

#include "cli/against_list.h"
#include "cli/candidates.h"
#include "cli/error_line.h"
#include "cli/interrupt.h"
#include "cli/job_count.h"
#include "cli/pairs_host.h"
#include "cli/run_steps.h"
#include "report/local_time.h"
#include "report/output_file.h"
#include "report/pairs_file.h"

namespace zentor::cli {

namespace {

PairsPageJob MakePageJob(const Options& options) {
  PairsPageJob page;
  if (!options.bTargetsFrom) {
    page.strDirectory = options.job.strDirectory;
    page.strFilter = options.strFilter + (options.bSubfolders ? " (and the folders below)" : "");
  }
  page.window = options.job.window;
  page.dMinShared = options.dMinShared;
  page.strDate = LocalTimeText();
  return page;
}

PairsRunInfo MakeRunInfo(const Options& options) {
  PairsRunInfo info;
  info.nWindow = static_cast<std::uint32_t>(options.job.window.Bytes());
  info.dMinShared = options.dMinShared;
  if (options.bTargetsFrom) {
    info.strTargetsFrom = options.strTargetsFrom;
  } else {
    info.strDirectory = options.job.strDirectory;
    info.strFilter = options.strFilter;
    info.bSubfolders = options.bSubfolders;
  }
  info.strAgainst = options.strAgainst;
  return info;
}

// Creates the pairs file, or takes standard output for "-"; false with the
// message shown.
bool OpenPairsFile(const Options& options, std::FILE* pOut, std::FILE* pErr, CPairsFile& file) {
  const std::string strHeader = PairsHeader(MakeRunInfo(options));
  if (options.job.strReportPath == kStandardStream) {
    file.Attach(pOut, "standard output", strHeader);
    return true;
  }
  std::string strMessage;
  if (file.Create(options.job.strReportPath, strHeader, strMessage)) return true;
  PrintError(pErr, strMessage);
  return false;
}

// Writes the page to its file or standard output; a failure goes to the host.
void WritePage(const Options& options, CPairsPage& page, std::FILE* pOut, CPairsHost& host) {
  COutputFile html;
  if (options.strHtml == kStandardStream) {
    html.Attach(pOut, "standard output");
  } else if (!html.Create(options.strHtml)) {
    host.Failed(html.Message());
    return;
  }
  html.Write(page.Page());
  if (html.Close()) return;
  if (html.ReaderGone()) return;
  host.Failed(html.Message());
}

// What goes to the terminal after the run, as after a single-source run: the
// pairs file's path and the table with standard output free, the path on
// standard error when the data take standard output, nothing with --quiet.
void ShowResults(const Options& options, const AllPairsJob& job, const CPairsFile& file,
                 CPairsHost& host, std::FILE* pErr) {
  if (options.bQuiet) return;
  const bool bFile = options.job.strReportPath != kStandardStream;
  if (StandardOutputTaken(options)) {
    if (bFile) std::fprintf(pErr, "Report: %s\n", file.Path().c_str());
    return;
  }
  host.WriteOut(file.Path() + "\n" + FormatPairsTable(job.astrFiles, host.Rows()));
}

int ExitStatus(AllPairsOutcome outcome, bool bIncomplete) {
  switch (outcome) {
    case AllPairsOutcome::kStopped:
      return kExitStopped;
    case AllPairsOutcome::kCompleted:
      return bIncomplete ? kExitIncomplete : kExitCompleted;
    default:
      return kExitFailed;
  }
}

// Gathers the files and runs; the outputs are claimed. bRowsWritten tells
// whether every file was read, so that the outputs are worth keeping.
int RunPairsClaimed(const Options& options, const std::vector<std::string>& astrNewOutputs,
                    std::FILE* pOut, std::FILE* pErr, bool& bRowsWritten) {
  AllPairsJob job;
  long nLeftOut = 0;
  const Gathered gathered = GatherTargets(options, pErr, job.astrFiles, nLeftOut);
  if (gathered == Gathered::kFailed || gathered == Gathered::kWrongUsage) return kExitFailed;
  if (!options.bTargetsFrom) job.strDirectory = options.job.strDirectory;
  // The files that the run created for its outputs are never among its files.
  LeaveOutOutputs(job.astrFiles, job.strDirectory, astrNewOutputs);
  if (options.bAgainst && !AddAgainstList(options, astrNewOutputs, pErr, job)) return kExitFailed;
  job.window = options.job.window;
  job.nJobs = ResolveJobCount(options.nJobs);
  job.dMinShared = options.dMinShared;
  job.bKeepStretches = !options.strHtml.empty();
  if (job.astrFiles.size() < 2) {
    PrintError(pErr, "At least two files are needed to compare every file with every other.");
    return kExitFailed;
  }
  if (OutputIsComparedFile(options, std::string(), job.strDirectory, job.astrFiles, pErr)) {
    return kExitUsage;
  }
  CPairsFile file;
  if (!OpenPairsFile(options, pOut, pErr, file)) return kExitFailed;
  CRequestFlags flags;
  CPairsHost host(options, job, flags, pOut, pErr, file, ShowsProgress(options, pErr));
  if (!options.strHtml.empty()) host.StartPage(MakePageJob(options));
  AllPairsOutcome outcome;
  {
    CInterruptScope interrupt(flags);
    outcome = RunAllPairs(job, flags, host);
  }
  host.ClearProgress();
  bRowsWritten = host.AllRead();
  if (!file.Close()) host.PairsFileFailed();
  if (outcome == AllPairsOutcome::kNoMemory) {
    PrintError(pErr, "Unable to allocate enough memory for the index of the files.");
  }
  if (bRowsWritten && host.Page() != nullptr) WritePage(options, *host.Page(), pOut, host);
  if (bRowsWritten) ShowResults(options, job, file, host, pErr);
  // A run whose outputs failed, or whose reader went away, says no more.
  if (!options.bQuiet && bRowsWritten && !host.OutputFailed() && !host.OutClosed()) {
    PairsCounts counts = host.Counts();
    counts.nLeftOut = nLeftOut;
    std::fputs(PairsSummaryLine(counts).c_str(), pErr);
  }
  if (host.OutputFailed()) return kExitFailed;
  const bool bIncomplete = gathered == Gathered::kIncomplete || host.Counts().nFailed > 0;
  return ExitStatus(outcome, bIncomplete);
}

}  // namespace

int RunAllPairsCommand(const Options& options, std::FILE* pOut, std::FILE* pErr) {
  return ClaimOutputsAndRun(
      options, pErr, [&](const std::vector<std::string>& astrNewOutputs, bool& bRowsWritten) {
        return RunPairsClaimed(options, astrNewOutputs, pOut, pErr, bRowsWritten);
      });
}

}  // namespace zentor::cli
