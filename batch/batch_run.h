// A batch run: compares the source with every selected file, one after the
// other, writes one report row per file and hands the report on at the end.
// It talks to whatever started it only through CRunHost, so the same run
// serves the desktop program's worker thread, the command line and tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_row.h"
#include "batch/job_rules.h"
#include "batch/run_header.h"
#include "batch/shared_runs.h"
#include "batch/target_source.h"
#include "engine/progress.h"
#include "engine/request_flags.h"

namespace zentor {

// The job, as the user gave it when the run started.
struct BatchJob {
  std::vector<std::string> astrSelectedFiles;  // relative to the directory
  std::string strSourceFile;
  std::string strDirectory;
  WindowSize window;
  double dQuickFilter = 0.0;
  std::string strReportPath;  // empty: a time-stamped name in the report folder
  int nJobs = 1;
  bool bKeepRuns = false;  // hand every row's shared runs to the host
  // The directory is joined with each name as written, no blanks trimmed (the
  // command line); false: trimmed as the window's edit field is.
  bool bNamesAsWritten = false;
  // The source's bytes when they were read already (from a stream that cannot
  // be read twice); strSourceFile then only names the source.
  std::shared_ptr<const std::vector<std::uint8_t>> pSourceBytes;
  // The source's bytes held by the caller for the run and read in place;
  // strSourceFile then only names the source.
  std::optional<HeldBytes> sourceHeld;
  // Targets held in memory: the ones it holds are compared from its bytes,
  // named as listed in astrSelectedFiles; null: every target is a file.
  const CTargetSource* pTargetSource = nullptr;
  // The report goes to this open stream (standard output) instead of a file;
  // strReportPath then only names it in messages. The run flushes the stream
  // but leaves it open.
  std::FILE* pReportStream = nullptr;
  bool bWriteReport = true;  // false: no report at all; the host still gets the rows
  // Targets that are one file under several names are compared once and the
  // row repeated under each name; a target that is the source itself says so
  // in its row (kSameAsSourceMessage).
  bool bOnceEachFile = false;
};

// Where a run stands, as numbers: the source being prepared, or a target
// being compared (by one of several comparers when the job runs them side by
// side), with the engine's latest report on it; idle when the run is over.
struct RunProgress {
  enum class Stage { kIdle, kSource, kTarget };
  static RunProgress Source(const char* pszPath) {
    RunProgress progress;
    progress.eStage = Stage::kSource;
    progress.pszName = pszPath;
    return progress;
  }
  static RunProgress Target(const char* pszName, long nTarget, long nTargets, int nComparer = 0) {
    RunProgress progress;
    progress.eStage = Stage::kTarget;
    progress.pszName = pszName;
    progress.nTarget = nTarget;
    progress.nTargets = nTargets;
    progress.nComparer = nComparer;
    return progress;
  }

  Stage eStage = Stage::kIdle;
  const char* pszName = "";  // the source's path, or the target's name as listed
  long nTarget = 0;          // from 0, of nTargets
  long nTargets = 0;
  int nComparer = 0;   // which comparer, from 0
  bool bWork = false;  // whether work holds a report of the engine's yet
  WorkProgress work;
};

// Why the source stage ended a run (BatchOutcome::kSourceFailed).
enum class SourceFailure : std::uint8_t {
  kNone,
  kCannotOpen,     // missing, not a regular file, or not readable
  kTooLarge,       // 2 GiB or more
  kNoMemory,       // no buffer for its bytes
  kReadFailed,     // the system reported an error while reading
  kWindowTooBig,   // not longer than the window
  kNoIndexMemory,  // read, but its preparation did not fit
};

// The source failure of a file the loader left with eProblem (kNone for a
// file loaded, or one whose load a stop request ended).
SourceFailure SourceFailureOf(LoadProblem eProblem);

class CRunHost {
 public:
  virtual ~CRunHost() = default;
  // Where the run stands. With several comparers, called from each of their
  // threads, at the same time.
  virtual void ShowProgress(const RunProgress& progress) = 0;
  // Shows a message and returns once the user has seen it.
  virtual void ShowMessage(const char* pszText) = 0;
  // Hands the finished report to the user (for example opens it).
  virtual void OpenReport(const char* pszPath) = 0;
  // The run is over: the inputs may come back.
  virtual void RunFinished() = 0;
  // With a job that keeps runs: the shared runs of a row about to be written,
  // by source offset, and the source's stretches that shared windows cover
  // (none unless the row is full). The host may take them.
  virtual void RowRuns(long nIndex, const BatchRow& row, std::vector<SharedRun>& runs,
                       std::vector<SharedSpan>& spans) {
    (void)nIndex, (void)row, (void)runs, (void)spans;
  }
  // A row has been written.
  virtual void RowWritten(long nIndex, long nCount, const BatchRow& row) {
    (void)nIndex, (void)nCount, (void)row;
  }
  // The report was created at this path.
  virtual void ReportCreated(const char* pszPath) { (void)pszPath; }
  // The source is ready and the report (if the job makes one) begun with
  // this header: the comparisons and their rows follow.
  virtual void ComparisonsStarting(const RunHeader& header) { (void)header; }
  // The source stage failed for this reason; ShowMessage says it in words.
  virtual void SourceFailed(SourceFailure eFailure) { (void)eFailure; }
};

enum class BatchOutcome {
  kNothingSelected,  // no report
  kSourceFailed,     // the source could not be read or indexed: no report
  kStoppedEarly,     // stopped before the report was made: no report
  kReportFailed,     // the report could not be created
  kStopped,          // stopped during the comparisons: the report holds the rows so far
  kWriteFailed,      // writing the report failed: the run ended there
  kCompleted,        // every selected file has its row
};

BatchOutcome RunBatch(const BatchJob& job, CRequestFlags& flags, CRunHost& host);

}  // namespace zentor
