// The batch run: source stage, report, one comparison and one row per
// selected file, the skip and stop protocol, and the end step.
#include "batch/batch_run.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <optional>

#include "batch/file_listing.h"
#include "batch/file_loader.h"
#include "batch/outcome_words.h"
#include "batch/parallel_targets.h"
#include "batch/report.h"
#include "batch/same_files.h"
#include "batch/segment_stats.h"
#include "batch/target_file.h"
#include "batch/target_row.h"
#include "engine/comparer.h"
#include "engine/large_buffer.h"
#include "engine/prepared_source.h"
#include "engine/segment_array.h"
#include "platform/file_system.h"
#include "platform/large_pages.h"
#include "platform/memory.h"
#include "platform/temp_folder.h"
#include "support/text_string.h"

namespace zentor {

namespace {

void ShowIdle(CRunHost& host) {
  host.ShowProgress(RunProgress{});
}

// Replaces the run's message by the text (and the path, when given); gives
// false.
bool FailWith(CTextString& message, const char* pszText, const char* pszPath = nullptr) {
  message.Assign(pszText);
  if (pszPath != nullptr) message.Append(pszPath);
  return false;
}

// Hands the engine's reports on to the host, with where the run stands.
class CRunProgressSink : public CProgressSink {
 public:
  explicit CRunProgressSink(CRunHost& host) : m_host(host) {}

  // A new stage of the run: shown at once, without an engine report.
  void Start(const RunProgress& progress) {
    m_progress = progress;
    m_host.ShowProgress(m_progress);
  }

  void OnProgress(const WorkProgress& work) override {
    m_progress.bWork = true;
    m_progress.work = work;
    m_host.ShowProgress(m_progress);
  }

 private:
  CRunHost& m_host;
  RunProgress m_progress;
};

// The source, read whole (or handed over already read) and prepared once for
// every comparison of the run.
struct Source {
  CFileBytes file;
  const std::uint8_t* pBytes = nullptr;
  CPreparedSource prepared;
  std::uint32_t nLength = 0;
  SourceFailure eFailure = SourceFailure::kNone;  // why it could not be used
};

// The source's bytes when the job hands them over (read already, or held by
// the caller); null when the run reads the source's file.
std::optional<HeldBytes> SourceHandedOver(const BatchJob& job) {
  if (job.sourceHeld) return job.sourceHeld;
  if (job.pSourceBytes) return HeldBytes{job.pSourceBytes->data(), job.pSourceBytes->size()};
  return std::nullopt;
}

// Takes the source's bytes: from the file, read to its end, or the ones
// handed over. False with the message of the first step that fails (none
// when a stop request ended the loading).
bool ReadSource(const char* pszPath, const std::optional<HeldBytes>& handedOver,
                const CRequestFlags& flags, Source& source, CTextString& message) {
  if (handedOver) {
    if (handedOver->nLength >= kMaxFileLength) {
      source.eFailure = SourceFailure::kTooLarge;
      return FailWith(message, kTooLargeMessage, pszPath);
    }
    source.nLength = static_cast<std::uint32_t>(handedOver->nLength);
    source.pBytes = handedOver->pBytes;
    return true;
  }
  const FileLoad load = LoadFile(pszPath, source.file, &flags);
  if (load.eProblem == LoadProblem::kStopped) return false;
  if (load.eProblem != LoadProblem::kNone) {
    source.eFailure = SourceFailureOf(load.eProblem);
    return FailWith(message, LoadProblemText(load.eProblem), pszPath);
  }
  source.nLength = load.nLength;
  source.pBytes = source.file.Bytes();
  return true;
}

// Reads and indexes the source. False on a failure (with its message) and
// when a stop request ends the stage early (message untouched).
bool LoadSource(const char* pszPath, const std::optional<HeldBytes>& handedOver, WindowSize window,
                unsigned nThreads, const CRequestFlags& flags, CProgressSink& progress,
                Source& source, CTextString& message) {
  if (!ReadSource(pszPath, handedOver, flags, source, message)) return false;
  // A source of exactly one window has no window start to measure (its
  // coefficients would be 0 / 0), so the window must be shorter than it. The
  // length is the one read, not the one the file reported.
  if (window.Bytes() >= source.nLength) {
    source.eFailure = SourceFailure::kWindowTooBig;
    return FailWith(message, kWindowTooBigMessage, pszPath);
  }
  if (!source.prepared.Prepare(source.pBytes, source.nLength, window.Bytes(), &flags, nThreads,
                               &progress) &&
      !flags.IsStopRequested()) {
    source.eFailure = SourceFailure::kNoIndexMemory;
    return FailWith(message, kNoIndexMemoryMessage, pszPath);
  }
  return !flags.IsStopRequested();
}

// False, with the target's length, when the target and its working memory
// are more than the machine has left: the target is refused before its memory
// is taken, instead of the system ending the run when memory runs out.
// Anything else the comparison tells itself. Targets below kCheckedLength are
// too small to matter and are not checked, which keeps a run over many small
// files as fast as it was.
bool FitsInMemory(const char* pszPath, std::uint32_t& nTargetLength) {
  constexpr std::int64_t kCheckedLength = std::int64_t{64} << 20;
  std::int64_t nLength = 0;
  std::uint64_t nAvailable = 0;
  if (!zentor::GetFileLength(pszPath, nLength) || nLength < kCheckedLength ||
      nLength > std::int64_t{0x7FFFFFFF} || !zentor::GetAvailableMemory(nAvailable)) {
    return true;
  }
  const auto nLength32 = static_cast<std::uint32_t>(nLength);
  if (TargetMemoryNeeded(nLength32) <= nAvailable) return true;
  nTargetLength = nLength32;
  return false;
}

// What one comparer of the run keeps from target to target: the engine's
// comparer with its working memory, and where it reports its progress.
struct Comparer {
  Comparer(CRunHost& host, const CPreparedSource& source, const ComparerSettings& settings,
           const CRequestFlags& flags)
      : progress(host), comparer(source, settings, &flags, &progress) {}
  CRunProgressSink progress;
  CComparer comparer;
};

// A compared target, ready to be written.
using TargetOutcome = TargetRow;

// With a job that compares each file once: which targets repeat another's
// row, and the outcomes kept for the rows still to be repeated.
class CRepeatedRows {
 public:
  void Find(const BatchJob& job, const std::vector<std::string>& astrPaths) {
    if (!job.bOnceEachFile) return;
    const bool bSourceIsFile = !SourceHandedOver(job);
    m_same = FindSameFiles(astrPaths, bSourceIsFile ? job.strSourceFile.c_str() : nullptr);
  }
  // True when target nIndex is the same file as an earlier one.
  bool IsRepeat(long nIndex) const { return First(nIndex) != nIndex; }
  bool IsSource(long nIndex) const {
    return !m_same.abSource.empty() && m_same.abSource[static_cast<std::size_t>(nIndex)];
  }
  // Before target nIndex's row is written: keeps a copy of its outcome when
  // later targets repeat it.
  void Keep(long nIndex, const TargetOutcome& outcome) {
    if (!m_same.anRepeats.empty() && m_same.anRepeats[static_cast<std::size_t>(nIndex)] > 0) {
      m_kept[nIndex] = outcome;
    }
  }
  // The outcome of a repeating target: the first one's, under its own name.
  void Repeat(long nIndex, const std::string& strName, TargetOutcome& outcome) {
    const long nFirst = First(nIndex);
    const auto it = m_kept.find(nFirst);
    if (it != m_kept.end()) outcome = it->second;
    outcome.row.strFile = strName;
    if (it == m_kept.end()) return;
    if (--m_same.anRepeats[static_cast<std::size_t>(nFirst)] == 0) m_kept.erase(it);
  }

 private:
  long First(long nIndex) const {
    return m_same.anFirst.empty() ? nIndex : m_same.anFirst[static_cast<std::size_t>(nIndex)];
  }

  SameFiles m_same;
  std::map<long, TargetOutcome> m_kept;
};

// Everything one run owns between the source stage and its end.
class CBatchRun {
 public:
  CBatchRun(const BatchJob& job, CRequestFlags& flags, CRunHost& host)
      : m_job(job), m_flags(flags), m_host(host) {}

  BatchOutcome Run();

 private:
  std::string TargetPath(long nIndex) const;
  bool HeldTarget(long nIndex, HeldBytes& bytes) const;
  bool MakeReportPath();
  bool CreateReport();
  RunHeader Header() const;
  bool StartReport(const RunHeader& header);
  std::unique_ptr<Comparer> MakeComparer() const;
  BatchOutcome CompareAll();
  BatchOutcome CompareAllInParallel(int nWorkers);
  void CompareOne(long nIndex, int nComparer, Comparer& comparer, TargetOutcome& outcome);
  void WriteRow(long nIndex, long nCount, TargetOutcome& outcome);
  BatchOutcome Finish(BatchOutcome outcome);

  const BatchJob& m_job;
  CRequestFlags& m_flags;
  CRunHost& m_host;
  Source m_source;
  CTextString m_message;
  CTextString m_reportPath;
  bool m_bTimeStampedPath = false;
  CReportFile m_report;
  bool m_bReportCreated = false;
  CRepeatedRows m_repeats;
  std::unique_ptr<Comparer> m_comparer;
};

BatchOutcome CBatchRun::Run() {
  const char* pszSource = m_job.strSourceFile.c_str();
  CRunProgressSink progress(m_host);
  progress.Start(RunProgress::Source(pszSource));
  const unsigned nThreads = m_job.nJobs > 1 ? static_cast<unsigned>(m_job.nJobs) : 1u;
  const bool bSourceReady = LoadSource(pszSource, SourceHandedOver(m_job), m_job.window, nThreads,
                                       m_flags, progress, m_source, m_message);
  const bool bPathMade = !m_job.bWriteReport || MakeReportPath();
  if (m_flags.IsStopRequested()) {
    m_message.Assign("Stop requested");
    return Finish(BatchOutcome::kStoppedEarly);
  }
  if (!bSourceReady) return Finish(BatchOutcome::kSourceFailed);
  if (!bPathMade) return Finish(BatchOutcome::kReportFailed);
  const RunHeader header = Header();
  if (m_job.bWriteReport && !StartReport(header)) return Finish(BatchOutcome::kReportFailed);
  if (m_job.bOnceEachFile) {
    std::vector<std::string> astrPaths;
    astrPaths.reserve(m_job.astrSelectedFiles.size());
    for (long i = 0; i < static_cast<long>(m_job.astrSelectedFiles.size()); ++i) {
      // A target held in memory is no file: an empty path matches none.
      HeldBytes bytes;
      astrPaths.push_back(HeldTarget(i, bytes) ? std::string() : TargetPath(i));
    }
    m_repeats.Find(m_job, astrPaths);
  }
  m_host.ComparisonsStarting(header);
  m_comparer = MakeComparer();
  if (!m_comparer) {
    m_source.eFailure = SourceFailure::kNoIndexMemory;
    FailWith(m_message, kNoIndexMemoryMessage, pszSource);
    return Finish(BatchOutcome::kSourceFailed);
  }
  const long nCount = static_cast<long>(m_job.astrSelectedFiles.size());
  const int nWorkers = static_cast<int>(std::min<long>(m_job.nJobs, nCount));
  return Finish(nWorkers > 1 ? CompareAllInParallel(nWorkers) : CompareAll());
}

// The run's header, once the source is read.
RunHeader CBatchRun::Header() const {
  RunHeader header;
  header.window = m_job.window;
  header.dQuickFilter = m_job.dQuickFilter;
  header.strSourceFile = m_job.strSourceFile;
  header.nSourceLength = m_source.nLength;
  header.strDirectory = m_job.strDirectory;
  header.nFileCount = static_cast<long>(m_job.astrSelectedFiles.size());
  return header;
}

// Creates the report (or takes the job's stream) and writes the header; false,
// with the message, when it cannot be created.
bool CBatchRun::StartReport(const RunHeader& header) {
  if (m_job.pReportStream != nullptr) {
    m_report.Attach(m_job.pReportStream);
  } else if (!CreateReport()) {
    FailWith(m_message, "Can't create output file: ", m_reportPath.m_pszData);
    return false;
  }
  m_bReportCreated = true;
  m_host.ReportCreated(m_reportPath.m_pszData);
  m_report.WriteHeader(header);
  return true;
}

// The path of target nIndex: the directory joined with its name.
std::string CBatchRun::TargetPath(long nIndex) const {
  const std::string& strEntry = m_job.astrSelectedFiles[static_cast<std::size_t>(nIndex)];
  if (m_job.bNamesAsWritten) return JoinName(m_job.strDirectory, strEntry.c_str());
  CTextString targetPath;
  targetPath.JoinPath(m_job.strDirectory.c_str(), strEntry.c_str());
  return targetPath.m_pszData;
}

// True, with its bytes, when the job's host holds target nIndex in memory.
bool CBatchRun::HeldTarget(long nIndex, HeldBytes& bytes) const {
  return m_job.pTargetSource != nullptr && m_job.pTargetSource->TargetBytes(nIndex, bytes);
}

// The report's path: the one the job names, or a time-stamped name in the
// report folder. False, with the folder's message, when there is no folder.
bool CBatchRun::MakeReportPath() {
  if (!m_job.strReportPath.empty()) {
    m_reportPath.Assign(m_job.strReportPath.c_str());
    return true;
  }
  std::string strFolder, strMessage;
  if (!zentor::GetTempFolder(strFolder, strMessage)) {
    if (m_message.IsEmpty()) m_message.Assign(strMessage.c_str());
    return false;
  }
  zentor::MakeReportPath(strFolder.c_str(), m_reportPath);
  m_bTimeStampedPath = true;
  return true;
}

// Creates the report. A path the job names is emptied when it exists; a
// time-stamped one never replaces a file: when another run took the name, a
// number goes before its ending (-2, -3, ...).
bool CBatchRun::CreateReport() {
  if (!m_bTimeStampedPath) return m_report.Create(m_reportPath.m_pszData);
  const std::string strFirst = m_reportPath.m_pszData;
  constexpr int kMaxNumber = 9999;
  for (int n = 1; n <= kMaxNumber; ++n) {
    const std::string strPath = n == 1 ? strFirst : NumberedReportPath(strFirst, n);
    bool bNameTaken = false;
    if (m_report.CreateNew(strPath.c_str(), bNameTaken)) {
      m_reportPath.Assign(strPath.c_str());
      return true;
    }
    if (!bNameTaken) return false;
  }
  return false;
}

// A comparer with its working memory, sized and touched once for the run;
// null when the memory cannot be had.
std::unique_ptr<Comparer> CBatchRun::MakeComparer() const {
  const ComparerSettings settings{m_job.dQuickFilter, m_job.bKeepRuns};
  std::unique_ptr<Comparer> comparer(new (std::nothrow)
                                         Comparer(m_host, m_source.prepared, settings, m_flags));
  if (comparer && !comparer->comparer.Ready()) comparer.reset();
  return comparer;
}

BatchOutcome CBatchRun::CompareAll() {
  const auto nCount = static_cast<long>(m_job.astrSelectedFiles.size());
  for (long j = 0; j < nCount; ++j) {
    TargetOutcome outcome;
    if (m_repeats.IsRepeat(j)) {
      m_repeats.Repeat(j, m_job.astrSelectedFiles[static_cast<std::size_t>(j)], outcome);
    } else {
      CompareOne(j, 0, *m_comparer, outcome);
    }
    m_message.Assign(RowMessage(outcome.row).c_str());
    WriteRow(j, nCount, outcome);
    if (m_report.Failed()) {
      FailWith(m_message, "Problem writing output file: ", m_reportPath.m_pszData);
      return BatchOutcome::kWriteFailed;
    }
    const CRequestFlags::Requests requests = m_flags.Read();
    if (requests.bStop) {
      if (!requests.bSkip) return BatchOutcome::kStopped;
      m_flags.Clear();
    }
    m_message.Assign("");
  }
  return BatchOutcome::kCompleted;
}

// Several comparers at once; rows are written in list order, and each
// comparer shows the progress of its own target. A skip request skips
// whatever is being compared when it arrives.
BatchOutcome CBatchRun::CompareAllInParallel(int nWorkers) {
  const auto nCount = static_cast<long>(m_job.astrSelectedFiles.size());
  std::vector<std::unique_ptr<Comparer>> comparers(static_cast<std::size_t>(nWorkers));
  comparers[0] = std::move(m_comparer);
  for (std::size_t w = 1; w < comparers.size(); ++w) {
    comparers[w] = MakeComparer();
    if (!comparers[w]) {
      m_source.eFailure = SourceFailure::kNoIndexMemory;
      FailWith(m_message, kNoIndexMemoryMessage, m_job.strSourceFile.c_str());
      return BatchOutcome::kSourceFailed;
    }
  }
  std::vector<TargetOutcome> outcomes(static_cast<std::size_t>(nCount));
  BatchOutcome result = BatchOutcome::kCompleted;
  const auto compare = [&](long j, int w) {
    if (m_repeats.IsRepeat(j)) return;
    CompareOne(j, w, *comparers[static_cast<std::size_t>(w)],
               outcomes[static_cast<std::size_t>(j)]);
    if (m_flags.IsSkipRequested()) m_flags.Clear();
  };
  const auto handOn = [&](long j) {
    TargetOutcome& outcome = outcomes[static_cast<std::size_t>(j)];
    if (m_repeats.IsRepeat(j)) {
      m_repeats.Repeat(j, m_job.astrSelectedFiles[static_cast<std::size_t>(j)], outcome);
    }
    m_message.Assign(RowMessage(outcome.row).c_str());
    WriteRow(j, nCount, outcome);
    if (m_report.Failed()) {
      FailWith(m_message, "Problem writing output file: ", m_reportPath.m_pszData);
      result = BatchOutcome::kWriteFailed;
      return false;
    }
    if (m_flags.IsStopRequested() && !m_flags.IsSkipRequested()) {
      result = BatchOutcome::kStopped;
      return false;
    }
    m_message.Assign("");
    return true;
  };
  CompareInParallel(nCount, nWorkers, compare, handOn);
  return result;
}

// Compares one target into its outcome: the row with its status and, for a
// full row, the segment statistics.
void CBatchRun::CompareOne(long nIndex, int nComparer, Comparer& comparer, TargetOutcome& outcome) {
  const std::string& strEntry = m_job.astrSelectedFiles[static_cast<std::size_t>(nIndex)];
  const auto nCount = static_cast<long>(m_job.astrSelectedFiles.size());
  comparer.progress.Start(RunProgress::Target(strEntry.c_str(), nIndex, nCount, nComparer));
  HeldBytes bytes;
  if (HeldTarget(nIndex, bytes)) {
    // Bytes in memory are named by their entry and, never having been a
    // file, have no system reason for a failure.
    const TargetFileResult target =
        CompareTargetBytes(comparer.comparer, bytes.pBytes, bytes.nLength);
    MakeTargetRow(strEntry, strEntry, target, comparer.comparer, m_job.bKeepRuns, outcome);
    outcome.row.strSystemReason.clear();
    return;
  }
  const std::string strPath = TargetPath(nIndex);
  TargetFileResult target;
  if (FitsInMemory(strPath.c_str(), target.load.nLength)) {
    target = CompareTargetFile(comparer.comparer, strPath.c_str(), &m_flags, m_job.pTargetSource,
                               nIndex);
  } else {
    target.load.eProblem = LoadProblem::kNoMemory;
  }
  MakeTargetRow(strEntry, strPath, target, comparer.comparer, m_job.bKeepRuns, outcome);
}

void CBatchRun::WriteRow(long nIndex, long nCount, TargetOutcome& outcome) {
  m_repeats.Keep(nIndex, outcome);
  outcome.row.bSourceItself = m_repeats.IsSource(nIndex);
  const BatchRow& row = outcome.row;
  m_report.WriteRow(row);
  if (m_job.bKeepRuns) {
    m_host.RowRuns(nIndex, row, outcome.runs, outcome.spans);
    // A row waiting its turn keeps only its own.
    std::vector<SharedRun>().swap(outcome.runs);
    std::vector<SharedSpan>().swap(outcome.spans);
  }
  m_host.RowWritten(nIndex, nCount, row);
}

BatchOutcome CBatchRun::Finish(BatchOutcome outcome) {
  if (m_report.IsOpen() && !m_report.Close() && outcome != BatchOutcome::kWriteFailed) {
    FailWith(m_message, "Problem writing output file: ", m_reportPath.m_pszData);
    outcome = BatchOutcome::kWriteFailed;
  }
  m_comparer.reset();
  if (m_bReportCreated && m_job.pReportStream == nullptr &&
      zentor::FileExists(m_reportPath.m_pszData)) {
    m_host.OpenReport(m_reportPath.m_pszData);
  }
  if (outcome == BatchOutcome::kSourceFailed) m_host.SourceFailed(m_source.eFailure);
  if (!m_message.IsEmpty()) m_host.ShowMessage(m_message.m_pszData);
  ShowIdle(m_host);
  m_host.RunFinished();
  return outcome;
}

}  // namespace

BatchOutcome RunBatch(const BatchJob& job, CRequestFlags& flags, CRunHost& host) {
  if (job.astrSelectedFiles.empty()) {
    host.ShowMessage("You must select at least one file to process.");
    ShowIdle(host);
    host.RunFinished();
    return BatchOutcome::kNothingSelected;
  }
  SetLargeBufferFunctions(&zentor::AllocateLargePages, &zentor::FreeLargePages);
  zentor::KeepReservationsWithinLimit();
  CBatchRun run(job, flags, host);
  return run.Run();
}

SourceFailure SourceFailureOf(LoadProblem eProblem) {
  switch (eProblem) {
    case LoadProblem::kCannotOpen:
      return SourceFailure::kCannotOpen;
    case LoadProblem::kTooLarge:
      return SourceFailure::kTooLarge;
    case LoadProblem::kNoMemory:
      return SourceFailure::kNoMemory;
    case LoadProblem::kReadFailed:
      return SourceFailure::kReadFailed;
    case LoadProblem::kNone:
    case LoadProblem::kStopped:
      break;
  }
  return SourceFailure::kNone;
}

}  // namespace zentor
