// The program's course: command line, candidates or list of targets, batch run, table.
#include "cli/run_command.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "batch/file_listing.h"
#include "cli/all_pairs_command.h"
#include "cli/candidates.h"
#include "cli/error_line.h"
#include "cli/help_text.h"
#include "cli/index_command.h"
#include "cli/interrupt.h"
#include "cli/job_count.h"
#include "cli/manual_command.h"
#include "cli/outputs_host.h"
#include "cli/run_notes.h"
#include "cli/run_results.h"
#include "cli/source_stream.h"
#include "platform/file_system.h"
#include "platform/terminal.h"
#include "report/table.h"

namespace zentor::cli {

namespace {

// A regular file where the directory goes: a run of that one target, named
// as given, with the directory left empty as with a list. The directory's
// options do not go with it (a usage error, shown).
Gathered TakeSingleTarget(Options& options, std::FILE* pErr, std::vector<std::string>& astrNames) {
  if (options.bFilterGiven || options.bSubfolders) {
    UsageFailure(std::string("option '") + (options.bFilterGiven ? "--filter" : "--subfolders") +
                     "' does not apply when TARGET is a file",
                 pErr);
    return Gathered::kWrongUsage;
  }
  astrNames.push_back(options.job.strDirectory);
  options.job.strDirectory.clear();
  return Gathered::kComplete;
}

// Reads a SOURCE that is a stream (standard input, a pipe) into the job and
// the options; false with its message shown. A run without targets reads
// nothing.
bool ReadStreamSource(Options& options, BatchJob& job, std::FILE* pErr) {
  if (!IsSourceStream(job.strSourceFile) || job.astrSelectedFiles.empty()) return true;
  std::string strMessage;
  if (!ReadSourceStream(job.strSourceFile, job.pSourceBytes, strMessage)) {
    PrintError(pErr, strMessage);
    return false;
  }
  options.job.pSourceBytes = job.pSourceBytes;
  return true;
}

// Compares the targets and writes the outputs claimed before; gives the exit
// status. astrNewOutputs: the named outputs that did not exist before their
// claim. bRowsWritten tells whether the run reached its comparisons.
int RunClaimed(Options& options, const std::vector<std::string>& astrNewOutputs, std::FILE* pOut,
               std::FILE* pErr, bool& bRowsWritten) {
  std::vector<std::string> astrNames;
  long nLeftOut = 0;
  const bool bSingleTarget =
      !options.bTargetsFrom && GetPathKind(options.job.strDirectory.c_str()) == PathKind::kFile;
  const Gathered gathered = bSingleTarget ? TakeSingleTarget(options, pErr, astrNames)
                                          : GatherTargets(options, pErr, astrNames, nLeftOut);
  if (gathered == Gathered::kWrongUsage) return kExitUsage;
  if (gathered == Gathered::kFailed) return kExitFailed;
  // The files that the run itself created for its outputs are never its
  // targets (a report inside the folder compared); a file that was there
  // before is a target, and the run refuses to replace it below.
  LeaveOutOutputs(astrNames, options.bTargetsFrom ? std::string() : options.job.strDirectory,
                  astrNewOutputs);
  BatchJob job = MakeBatchJob(options, std::move(astrNames), pOut);
  if (OutputIsComparedFile(options, job.strSourceFile, job.strDirectory, job.astrSelectedFiles,
                           pErr)) {
    return kExitUsage;
  }
  if (!ReadStreamSource(options, job, pErr)) return kExitFailed;
  const bool bProgress = ShowsProgress(options, pErr);
  CRequestFlags flags;
  COutputsHost host(options, flags, pOut, pErr, bProgress, bProgress ? TerminalColumns(pErr) : 0);
  BatchOutcome outcome;
  {
    CInterruptScope interrupt(flags);
    outcome = RunBatch(job, flags, host);
  }
  bRowsWritten = RowsBegan(outcome);
  host.Finish();
  ShowResults(options, outcome, host, pOut, pErr);
  // A run whose outputs failed, or whose reader went away, says no more.
  if (!options.bQuiet && bRowsWritten && !host.OutputFailed() && !host.OutClosed()) {
    std::fputs(WindowAdvice(host.Rows(), job.window, host.SourceLength()).c_str(), pErr);
    std::fputs(SummaryLine(host.Rows(), job.astrSelectedFiles.size(), nLeftOut).c_str(), pErr);
  }
  if (host.OutputFailed() || host.OpenFailed()) return kExitFailed;
  return ExitStatus(outcome, gathered, host.Rows());
}

}  // namespace

BatchJob MakeBatchJob(const Options& options, std::vector<std::string> astrNames, std::FILE* pOut) {
  BatchJob job = options.job;
  job.astrSelectedFiles = std::move(astrNames);
  // With a list, the empty directory makes the run take each path whole.
  if (options.bTargetsFrom) job.strDirectory.clear();
  job.nJobs = ResolveJobCount(options.nJobs);
  job.bKeepRuns = !options.strSegments.empty() || !options.strHtml.empty();
  job.bWriteReport = !options.bNoReport;
  job.bOnceEachFile = true;
  if (job.strReportPath == kStandardStream) {
    job.pReportStream = pOut;
    job.strReportPath = "standard output";
  }
  return job;
}

// The checks that need no target come first, so that a wrong source or
// output is told before a long listing; the outputs are claimed before the
// targets are listed or read.
int RunJob(const Options& parsedOptions, std::FILE* pOut, std::FILE* pErr) {
  Options options = parsedOptions;
  if (!IsSourceStream(options.job.strSourceFile) && SourceIsUnreadable(options, pErr)) {
    return kExitFailed;
  }
  if (OutputIsComparedFile(options, options.job.strSourceFile, std::string(), {}, pErr)) {
    return kExitUsage;
  }
  return ClaimOutputsAndRun(
      options, pErr, [&](const std::vector<std::string>& astrNewOutputs, bool& bRowsWritten) {
        return RunClaimed(options, astrNewOutputs, pOut, pErr, bRowsWritten);
      });
}

int RunCommandLine(const std::vector<std::string>& arguments, std::FILE* pOut, std::FILE* pErr) {
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  switch (parsed.command) {
    case Command::kHelp:
      std::fputs(HelpText(), pOut);
      return kExitCompleted;
    case Command::kVersion:
      std::fprintf(pOut, "%s\n", kVersionText);
      return kExitCompleted;
    case Command::kManual:
      return WriteManual(pOut, pErr) == 0 ? kExitCompleted : kExitFailed;
    case Command::kUsageError:
      return UsageFailure(parsed.strMessage, pErr);
    case Command::kBadValue:
      PrintError(pErr, parsed.strMessage);
      return kExitUsage;
    case Command::kRun:
      break;
  }
  if (parsed.options.bAllPairs) return RunAllPairsCommand(parsed.options, pOut, pErr);
  if (parsed.options.eIndexMode != IndexMode::kNone) {
    return RunIndexCommand(parsed.options, pOut, pErr);
  }
  return RunJob(parsed.options, pOut, pErr);
}

}  // namespace zentor::cli
