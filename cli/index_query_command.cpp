// Querying a collection index: the index opened once, then for each SOURCE
// its own run over the indexed files its anchors meet (and those changed
// since), with the outputs, notes and summary of a directory run.
#include <memory>
#include <string>
#include <vector>

#include "batch/file_loader.h"
#include "batch/index_query.h"
#include "batch/outcome_words.h"
#include "cli/error_line.h"
#include "cli/index_command.h"
#include "cli/interrupt.h"
#include "cli/job_count.h"
#include "cli/outputs_host.h"
#include "cli/run_command.h"
#include "cli/run_notes.h"
#include "cli/run_results.h"
#include "cli/run_steps.h"
#include "cli/source_stream.h"
#include "platform/terminal.h"
#include "report/json_rows.h"

namespace zentor::cli {

namespace {

// A source's bytes for its anchors: a stream's as read (and handed to the
// run), a file's loaded here.
struct SourceBytes {
  // Stays null for a file; QueryOne passes it to the job as it is.
  std::shared_ptr<const std::vector<std::uint8_t>> pStream;
  CFileBytes file;
  // Points into pStream or file and owns nothing, so it is valid only while they are.
  HeldBytes held;
};

// Fills held from whichever holder was loaded; on false the message is already printed and held
// must not be used.
bool LoadSource(const std::string& strSource, SourceBytes& source, std::FILE* pErr) {
  std::string strMessage;
  if (IsSourceStream(strSource)) {
    if (!ReadSourceStream(strSource, source.pStream, strMessage)) {
      PrintError(pErr, strMessage);
      return false;
    }
    source.held = {source.pStream->data(), source.pStream->size()};
    return true;
  }
  const FileLoad load = LoadFile(strSource.c_str(), source.file);
  if (load.eProblem != LoadProblem::kNone) {
    PrintError(pErr, LoadProblemText(load.eProblem) + strSource);
    return false;
  }
  source.held = {source.file.Bytes(), source.file.Length()};
  return true;
}

// The notes on files that no longer match the index, on standard error.
void ShowStaleFiles(const CIndexReader& index, const IndexQueryResult& result, std::FILE* pErr) {
  // Missing files were found by the plan, changed ones by the run, so this can be called only
  // after RunPlannedQuery.
  for (const std::uint32_t nFile : result.plan.anMissing) {
    PrintError(pErr, "indexed file is missing: " + IndexedPath(index, nFile));
  }
  for (const std::uint32_t nFile : result.anChanged) {
    PrintError(pErr, "changed since indexed, compared anew: " + IndexedPath(index, nFile));
  }
}

// One SOURCE against the index; gives its exit status.
int QueryOne(const Options& options, const CIndexReader& index, bool bSeveral, std::FILE* pOut,
             std::FILE* pErr, bool& bRowsWritten) {
  const std::string& strSource = options.job.strSourceFile;
  SourceBytes source;
  if (!LoadSource(strSource, source, pErr)) return kExitFailed;
  // A source no longer than the window has no window: the run refuses it.
  if (source.held.nLength <= options.job.window.Bytes()) {
    PrintError(pErr, kWindowTooBigMessage + strSource);
    return kExitFailed;
  }
  IndexQueryPlan plan;
  // The plan settles which indexed files to compare, which share nothing and which are missing,
  // before any output of this source begins. The only failure reported here is a damaged index.
  if (!PlanIndexQuery(index, source.held.pBytes, source.held.nLength, plan,
                      ResolveJobCount(options.nJobs))) {
    PrintError(pErr, "index " + options.strIndex + " is damaged");
    return kExitFailed;
  }
  std::vector<std::string> astrNames;
  for (const std::uint32_t nFile : plan.anTargets) astrNames.emplace_back(index.File(nFile).name);
  // The second check of the outputs: RunIndexQueryCommand could check them against the sources
  // only, as the indexed files to be compared are known only once the plan is made.
  if (OutputIsComparedFile(options, strSource, index.Gathering().strDirectory, astrNames, pErr)) {
    return kExitUsage;
  }
  BatchJob job = MakeBatchJob(options, {}, pOut);
  job.pSourceBytes = source.pStream;
  const bool bProgress = ShowsProgress(options, pErr);
  CRequestFlags flags;
  COutputsHost host(options, flags, pOut, pErr, bProgress, bProgress ? TerminalColumns(pErr) : 0);
  // With several sources the rows share the same outputs, so each row has to tell which source it
  // belongs to.
  if (bSeveral) host.SetRowSource(strSource);
  IndexQueryResult result;
  {
    CInterruptScope interrupt(flags);
    // The plan is moved away here; everything below must read result.plan instead.
    RunPlannedQuery(index, std::move(plan), job, flags, host, result);
  }
  // Shared by the calls for all sources: once one of them has begun rows, it stays true.
  bRowsWritten = bRowsWritten || (result.bRan && RowsBegan(result.outcome));
  host.Finish();
  if (bSeveral && !options.bQuiet && !StandardOutputTaken(options)) {
    host.WriteOut("Source: " + strSource + "\n");
  }
  if (result.bRan) ShowResults(options, result.outcome, host, pOut, pErr);
  // Depends on the outcome and not on bRan, so the unshared files can be listed even when there
  // was nothing to run.
  if (options.bListUnshared && RowsBegan(result.outcome)) {
    const std::string strPrefix = bSeveral ? "{\"source\":" + JsonString(strSource) + "," : "{";
    for (const std::uint32_t nFile : result.plan.anUnshared) {
      const IndexedFileView file = index.File(nFile);
      // substr(1) drops the row's own opening brace, because strPrefix already supplies one,
      // followed by the source when there are several.
      host.WriteOut(strPrefix + JsonUnsharedRow(file.name, file.nSize).substr(1));
    }
  }
  ShowStaleFiles(index, result, pErr);
  // No advice or summary after an output has failed or its reader has gone.
  if (!options.bQuiet && !host.OutputFailed() && !host.OutClosed() && RowsBegan(result.outcome)) {
    if (result.bRan) {
      std::fputs(WindowAdvice(host.Rows(), job.window, host.SourceLength()).c_str(), pErr);
      std::fputs(SummaryLine(host.Rows(), result.plan.anTargets.size()).c_str(), pErr);
    }
    std::fputs(IndexSummaryLine(index.FileCount(), host.Rows(), result.plan.anUnshared.size(),
                                result.anChanged.size(), result.plan.anMissing.size())
                   .c_str(),
               pErr);
  }
  // A failed output decides the status before the results of the comparison are looked at.
  if (host.OutputFailed() || host.OpenFailed()) return kExitFailed;
  // An indexed file that is gone counts like an incomplete gathering in a directory run.
  const Gathered gathered =
      result.plan.anMissing.empty() ? Gathered::kComplete : Gathered::kIncomplete;
  return ExitStatus(result.outcome, gathered, host.Rows());
}

}  // namespace

int RunIndexQueryCommand(const Options& parsedOptions, std::FILE* pOut, std::FILE* pErr) {
  // Must outlive every QueryOne call, since reader refers into it.
  CCollectionIndex index;
  std::string strMessage;
  if (!index.Open(parsedOptions.strIndex, strMessage)) {
    PrintError(pErr, strMessage);
    return kExitFailed;
  }
  const CIndexReader& reader = index.Reader();
  // A copy, as the window and the source are set in it below.
  Options options = parsedOptions;
  // Only a window given on the command line can conflict: with an index of window 64, a given 32
  // is refused, while no option at all means 64.
  if (options.bWindowGiven && options.job.window.Bytes() != reader.Window()) {
    PrintError(pErr, "option '--window' " + std::to_string(options.job.window.Bytes()) +
                         " differs from the window of index " + options.strIndex + " (" +
                         std::to_string(reader.Window()) + ")");
    return kExitUsage;
  }
  // Null means the size is accepted. From here on options.job.window is the index's window, which
  // each source's run uses.
  if (CheckWindowSize(static_cast<std::int32_t>(reader.Window()), options.job.window) != nullptr) {
    PrintError(pErr, "index " + options.strIndex + " is damaged");
    return kExitFailed;
  }
  // All sources are checked before the outputs are claimed, so a bad last source ends the command
  // before the first is compared. A stream is not tried here; LoadSource reads it when its turn
  // comes.
  for (const std::string& strSource : options.astrSources) {
    options.job.strSourceFile = strSource;
    if (!IsSourceStream(strSource) && SourceIsUnreadable(options, pErr)) return kExitFailed;
    if (OutputIsComparedFile(options, strSource, std::string(), {}, pErr)) return kExitUsage;
  }
  const bool bSeveral = options.astrSources.size() > 1;
  return ClaimOutputsAndRun(
      options, pErr, [&](const std::vector<std::string>&, bool& bRowsWritten) {
        int nStatus = kExitCompleted;
        for (const std::string& strSource : options.astrSources) {
          // Each source gets its own copy of the options, so nothing set for one carries over to
          // the next.
          Options one = options;
          one.job.strSourceFile = strSource;
          const int nOne = QueryOne(one, reader, bSeveral, pOut, pErr, bRowsWritten);
          // The highest status wins: sources giving 0, 2 and 0 make the command give 2. A source
          // that fails does not keep the next from running; only a stop ends the loop.
          if (nOne > nStatus) nStatus = nOne;
          if (nOne == kExitStopped) break;
        }
        return nStatus;
      });
}

}  // namespace zentor::cli
