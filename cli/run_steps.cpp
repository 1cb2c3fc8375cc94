// Gathering the targets, checking and claiming the outputs, and writing to
// standard output, for both kinds of run.
#include "cli/run_steps.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "batch/file_listing.h"
#include "cli/candidates.h"
#include "cli/error_line.h"
#include "cli/named_outputs.h"
#include "cli/target_list.h"
#include "platform/file_system.h"
#include "platform/terminal.h"

namespace zentor::cli {

namespace {

// True when strOutput exists and is strSource or one of the files.
bool IsComparedFile(const std::string& strOutput, const std::string& strSource,
                    const std::string& strDirectory, const std::vector<std::string>& astrNames) {
  // An output that does not exist yet cannot be one of the files compared, so the existence test
  // comes before any comparison of files. "-" means the stream, not a file of that name.
  const char* pszOutput = strOutput.c_str();
  if (strOutput.empty() || strOutput == kStandardStream || !zentor::FileExists(pszOutput)) {
    return false;
  }
  // Both tests ask the file system whether two paths lead to one file, rather than comparing their
  // spelling.
  if (!strSource.empty() && zentor::IsSameFile(pszOutput, strSource.c_str())) return true;
  for (const std::string& strName : astrNames) {
    const std::string strPath = JoinName(strDirectory, strName.c_str());
    if (zentor::IsSameFile(pszOutput, strPath.c_str())) return true;
  }
  return false;
}

}  // namespace

// Gives the status back so that a caller can print and return in one statement.
int UsageFailure(const std::string& strMessage, std::FILE* pErr) {
  std::fprintf(pErr, "%s: %s\nTry '%s --help'.\n", kProgramName, strMessage.c_str(), kProgramName);
  return kExitUsage;
}

// nLeftOut is set only from a directory listing; with a list of targets, or after a failure, it
// keeps the caller's value, so the caller must initialise it.
Gathered GatherTargets(const Options& options, std::FILE* pErr, std::vector<std::string>& astrNames,
                       long& nLeftOut) {
  std::string strMessage;
  if (options.bTargetsFrom) {
    if (ReadTargetList(options.strTargetsFrom, options.bNullSeparated, astrNames, strMessage)) {
      return Gathered::kComplete;
    }
    PrintError(pErr, strMessage);
    return Gathered::kFailed;
  }
  CandidateListing listing =
      ListCandidates(options.job.strDirectory, options.strFilter, options.bSubfolders);
  if (!listing.strUnreadable.empty()) {
    PrintError(pErr, listing.strUnreadable);
    return Gathered::kFailed;
  }
  // A message without strUnreadable is not fatal: the names found are still compared, and
  // kIncomplete carries the gap to the exit status.
  if (!listing.strMessage.empty()) PrintError(pErr, listing.strMessage);
  astrNames = std::move(listing.astrNames);
  nLeftOut = listing.nLeftOut;
  return listing.strMessage.empty() ? Gathered::kComplete : Gathered::kIncomplete;
}

// RunJob calls this first with no names, which checks the source alone, and RunClaimed again once
// the targets are known. Only the first clash is reported.
bool OutputIsComparedFile(const Options& options, const std::string& strSource,
                          const std::string& strDirectory,
                          const std::vector<std::string>& astrNames, std::FILE* pErr) {
  const std::pair<const std::string*, const char*> outputs[] = {
      {&options.job.strReportPath, "The report"},
      {&options.strSegments, "The --segments file"},
      {&options.strHtml, "The --html file"}};
  for (const auto& [pstrPath, pszWhat] : outputs) {
    if (!IsComparedFile(*pstrPath, strSource, strDirectory, astrNames)) continue;
    PrintError(pErr, std::string(pszWhat) + " would replace a file being compared: " + *pstrPath);
    return true;
  }
  return false;
}

int ClaimOutputsAndRun(const Options& options, std::FILE* pErr,
                       const std::function<int(const std::vector<std::string>& astrNewOutputs,
                                               bool& bRowsWritten)>& run) {
  std::vector<std::string> astrNewOutputs;
  // The missing outputs must be noted before the claim, which may create them; afterwards they
  // would look like files that were there before, and LeaveOutOutputs could not take them out of
  // the targets.
  for (const std::string* pstrOutput :
       {&options.job.strReportPath, &options.strSegments, &options.strHtml}) {
    if (*pstrOutput != kStandardStream && !zentor::FileExists(pstrOutput->c_str()))
      astrNewOutputs.push_back(*pstrOutput);
  }
  CNamedOutputs outputs;
  // If the claim does not succeed, run is not called: outputs that clash are a usage error, a
  // refused one is a failure.
  switch (outputs.Claim(options, pErr)) {
    case ClaimOutcome::kSameFile:
      return kExitUsage;
    case ClaimOutcome::kRefused:
      return kExitFailed;
    case ClaimOutcome::kClaimed:
      break;
  }
  // Stays false when run returns before its comparisons, for example on a failed listing, so that
  // Release learns that no rows were reached.
  bool bRowsWritten = false;
  const int nStatus = run(astrNewOutputs, bRowsWritten);
  outputs.Release(bRowsWritten);
  return nStatus;
}

// The standard error stream must be a terminal, so a redirected log gets no progress lines.
bool ShowsProgress(const Options& options, std::FILE* pErr) {
  return !options.bQuiet && IsTerminal(pErr);
}

// JSON rows take standard output just as a report, segments or HTML sent to "-" do; ShowResults
// then leaves out the table and keeps the report's path off that stream.
bool StandardOutputTaken(const Options& options) {
  return options.bJson || options.job.strReportPath == kStandardStream ||
         options.strSegments == kStandardStream || options.strHtml == kStandardStream;
}

OutWrite WriteStandardOutput(std::FILE* pOut, const std::string& strText, std::string& strMessage) {
  // The flush brings out errors that buffering would otherwise hide until later. If fputs fails,
  // the flush is skipped, so errno still belongs to the call that failed.
  if (std::fputs(strText.c_str(), pOut) >= 0 && std::fflush(pOut) == 0) return OutWrite::kWritten;
  // Saved at once, since later calls may change errno.
  const int nError = errno;
  // The reader closed the pipe, as "head" does when it has enough; this is kept apart from a
  // failure and leaves strMessage untouched.
  if (nError == EPIPE) return OutWrite::kReaderGone;
  strMessage = std::string("Problem writing standard output (") + std::strerror(nError) + ")";
  return OutWrite::kFailed;
}

}  // namespace zentor::cli
