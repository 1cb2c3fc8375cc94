// The program's course: command line, candidates or list of targets, batch run, table.
#include "cli/run_command.h"

#include <cstdint>
#include <utility>

#include "cli/candidates.h"
#include "cli/help_text.h"
#include "cli/interrupt.h"
#include "cli/job_count.h"
#include "cli/manual_command.h"
#include "cli/table.h"
#include "cli/target_list.h"
#include "cli/terminal.h"
#include "cli/terminal_host.h"

namespace zentor::cli {

namespace {

// The targets: the list file's paths, or the directory's candidates. False
// when the list cannot be read; a directory listing that is not complete
// only prints its note.
bool GatherTargets(const Options& options, std::FILE* pErr, std::vector<std::string>& astrNames) {
  std::string strMessage;
  if (options.bTargetsFrom) {
    if (ReadTargetList(options.strTargetsFrom, options.bNullSeparated, astrNames, strMessage)) {
      return true;
    }
    std::fprintf(pErr, "%s\n", strMessage.c_str());
    return false;
  }
  CandidateListing listing =
      ListCandidates(options.strDirectory, options.strFilter, options.bSubfolders);
  if (!listing.strMessage.empty()) std::fprintf(pErr, "%s\n", listing.strMessage.c_str());
  astrNames = std::move(listing.astrNames);
  return true;
}

}  // namespace

BatchJob MakeBatchJob(const Options& options, std::vector<std::string> astrNames) {
  BatchJob job;
  job.m_astrSelectedFiles = std::move(astrNames);
  job.m_strSourceFile = options.strSource;
  // With a list, the empty directory makes the run take each path whole.
  job.m_strDirectory = options.bTargetsFrom ? std::string() : options.strDirectory;
  job.m_nWindowSize = static_cast<std::int32_t>(options.nWindowSize);
  job.m_dQuickFilter = options.dQuickFilter;
  job.m_strReportPath = options.strOutput;
  job.m_nJobs = ResolveJobCount(options.nJobs);
  return job;
}

int RunJob(const Options& options, std::FILE* pOut, std::FILE* pErr) {
  std::vector<std::string> astrNames;
  if (!GatherTargets(options, pErr, astrNames)) return kExitFailed;
  const BatchJob job = MakeBatchJob(options, std::move(astrNames));
  const bool bProgress = IsTerminal(pErr);
  CTerminalHost host(pErr, bProgress, bProgress ? TerminalColumns(pErr) : 0, options.bOpen);
  CRequestFlags flags;
  BatchOutcome outcome;
  {
    CInterruptScope interrupt(flags);
    outcome = RunBatch(job, flags, host);
  }
  if (!host.ReportPath().empty()) {
    std::fprintf(pOut, "%s\n%s", host.ReportPath().c_str(), FormatTable(host.Rows()).c_str());
  }
  std::fflush(pOut);
  return outcome == BatchOutcome::kCompleted ? kExitCompleted : kExitFailed;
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
      std::fprintf(pErr, "%s: %s\nTry '%s --help'.\n", kProgramName, parsed.strMessage.c_str(),
                   kProgramName);
      return kExitUsage;
    case Command::kBadValue:
      std::fprintf(pErr, "%s\n", parsed.strMessage.c_str());
      return kExitUsage;
    case Command::kRun:
      break;
  }
  return RunJob(parsed.options, pOut, pErr);
}

}  // namespace zentor::cli
