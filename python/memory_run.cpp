// The comparison of bytes in memory: the source stage, one comparer per
// worker, a row per target with the same values and messages as a run over
// files.
#include "python/memory_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <new>

#include "batch/file_bytes.h"
#include "batch/file_loader.h"
#include "batch/outcome_words.h"
#include "batch/parallel_targets.h"
#include "batch/target_file.h"
#include "batch/target_row.h"
#include "engine/comparer.h"
#include "engine/large_buffer.h"
#include "engine/prepared_source.h"
#include "platform/file_system.h"
#include "platform/large_pages.h"
#include "platform/memory.h"
#include "support/text_string.h"

namespace zentor::python {

namespace {

// The source's bytes: the caller's, or its file read whole.
struct SourceBytes {
  // Owns the bytes when the source is a file; for a caller's buffer it stays unused and pBytes
  // points outside this struct.
  CFileBytes file;
  const std::uint8_t* pBytes = nullptr;
  std::uint32_t nLength = 0;
};

// Gives false in every case, so that ReadSource can record a failure and return in one statement.
bool Fail(CompareResult& result, SourceFailure eFailure, const char* pszText, const Input& input) {
  result.eSourceFailure = eFailure;
  result.strMessage = pszText + input.strName;
  return false;
}

// On false the result already says why: either a failure with its message, or bSourceStopped with
// no failure set.
bool ReadSource(const Input& source, SourceBytes& bytes, const CRequestFlags& flags,
                CompareResult& result) {
  if (source.IsBuffer()) {
    // Checked on the 64-bit length, before the cast below narrows it to 32 bits. A length equal to
    // kMaxFileLength is refused too.
    if (source.nLength >= kMaxFileLength) {
      return Fail(result, SourceFailure::kTooLarge, kTooLargeMessage, source);
    }
    bytes.pBytes = source.pBytes;
    bytes.nLength = static_cast<std::uint32_t>(source.nLength);
    return true;
  }
  const FileLoad load = LoadFile(source.strPath.c_str(), bytes.file, &flags);
  if (load.eProblem == LoadProblem::kStopped) {
    result.bSourceStopped = true;
    return false;
  }
  if (load.eProblem != LoadProblem::kNone) {
    return Fail(result, SourceFailureOf(load.eProblem), LoadProblemText(load.eProblem), source);
  }
  bytes.pBytes = bytes.file.Bytes();
  bytes.nLength = load.nLength;
  return true;
}

// Holds what the workers share during one run. The member order matters: m_prepared is destroyed
// before m_source, whose bytes it was prepared from, and the workers, local to Run, go before
// both.
class CMemoryRun {
 public:
  CMemoryRun(const CompareJob& job, CRunControl& control) : m_job(job), m_control(control) {}

  CompareResult Run();

 private:
  struct Worker {
    Worker(const CPreparedSource& source, const ComparerSettings& settings,
           const CRequestFlags* pFlags)
        : comparer(source, settings, pFlags, nullptr) {}
    CComparer comparer;
  };

  std::unique_ptr<Worker> MakeWorker() const;
  void Compare(long nTarget, Worker& worker);

  const CompareJob& m_job;
  CRunControl& m_control;
  SourceBytes m_source;
  CPreparedSource m_prepared;
  // One slot per target: Compare fills it by target number and handOn moves it out.
  std::vector<RowFields> m_rows;
};

// Gives null both when the worker cannot be allocated and when its comparer is not ready, so the
// caller has a single test for either.
std::unique_ptr<CMemoryRun::Worker> CMemoryRun::MakeWorker() const {
  const ComparerSettings settings{m_job.dQuickFilter, m_job.bSegments};
  std::unique_ptr<Worker> worker(new (std::nothrow)
                                     Worker(m_prepared, settings, &m_control.Flags()));
  if (worker && !worker->comparer.Ready()) worker.reset();
  return worker;
}

// Compares target nTarget on the worker and leaves its row, made as the
// batch run makes it.
void CMemoryRun::Compare(long nTarget, Worker& worker) {
  const Input& input = m_job.targets[static_cast<std::size_t>(nTarget)];
  TargetFileResult result;
  if (input.IsBuffer()) {
    const auto start = std::chrono::system_clock::now();
    // A target that is too large does not end the run; it gets a row that carries the load
    // problem.
    if (input.nLength >= kMaxFileLength) {
      result.load.eProblem = LoadProblem::kTooLarge;
    } else {
      result.load.nLength = static_cast<std::uint32_t>(input.nLength);
      result.comparison = worker.comparer.Compare(input.pBytes, result.load.nLength);
    }
    const auto elapsed = std::chrono::system_clock::now() - start;
    // Cut down to whole milliseconds, so a comparison of 1.9 ms is given as 1.
    result.nTimeMs = static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  } else {
    result = CompareTargetFile(worker.comparer, input.strPath.c_str(), &m_control.Flags());
  }
  TargetRow target;
  const std::string& strPath = input.IsBuffer() ? input.strName : input.strPath;
  MakeTargetRow(input.strName, strPath, result, worker.comparer, m_job.bSegments, target);
  // Bytes that were never a file have no system reason.
  if (input.IsBuffer()) target.row.strSystemReason.clear();
  RowFields row = RowFieldsOf(target.row);
  row.runs = std::move(target.runs);
  // Each call writes just its own target's slot, and Run has sized the vector beforehand, so
  // workers on different targets do not touch the same row.
  m_rows[static_cast<std::size_t>(nTarget)] = std::move(row);
}

CompareResult CMemoryRun::Run() {
  CompareResult result;
  const long nCount = static_cast<long>(m_job.targets.size());
  m_control.SetTotal(nCount);
  const CRequestFlags& flags = m_control.Flags();
  if (!ReadSource(m_job.source, m_source, flags, result)) return result;
  // The source must be longer than the window: with a window of 8 bytes, a source of 8 is refused
  // and one of 9 goes on.
  if (m_job.window.Bytes() >= m_source.nLength) {
    Fail(result, SourceFailure::kWindowTooBig, kWindowTooBigMessage, m_job.source);
    return result;
  }
  const unsigned nThreads = m_job.nJobs > 1 ? static_cast<unsigned>(m_job.nJobs) : 1u;
  // Prepare can also fail because of a stop. That case is not reported as lack of memory but falls
  // through to the stop check below.
  if (!m_prepared.Prepare(m_source.pBytes, m_source.nLength, m_job.window.Bytes(), &flags,
                          nThreads) &&
      !flags.IsStopRequested()) {
    Fail(result, SourceFailure::kNoIndexMemory, kNoIndexMemoryMessage, m_job.source);
    return result;
  }
  if (flags.IsStopRequested()) {
    result.bSourceStopped = true;
    return result;
  }
  // No more workers than targets, but at least one: 8 jobs and 3 targets give 3 workers, and an
  // empty target list still gives 1.
  const int nWorkers = static_cast<int>(std::max<long>(1, std::min<long>(m_job.nJobs, nCount)));
  std::vector<std::unique_ptr<Worker>> workers(static_cast<std::size_t>(nWorkers));
  // All workers are made before the first comparison, so running out of memory here fails the run
  // with no rows instead of partway through.
  for (auto& worker : workers) {
    worker = MakeWorker();
    if (!worker) {
      Fail(result, SourceFailure::kNoIndexMemory, kNoIndexMemoryMessage, m_job.source);
      return result;
    }
  }
  m_rows.resize(static_cast<std::size_t>(nCount));
  const auto compare = [&](long j, int w) { Compare(j, *workers[static_cast<std::size_t>(w)]); };
  // Keeps a finished row first and looks for a stop afterwards, so the row that was just compared
  // is not lost. False asks for no further rows.
  const auto handOn = [&](long j) {
    result.rows.push_back(std::move(m_rows[static_cast<std::size_t>(j)]));
    m_control.Step(j + 1);
    return !flags.IsStopRequested();
  };
  // A single worker compares on the current thread, through the same two functions as the parallel
  // run.
  if (nWorkers == 1) {
    for (long j = 0; j < nCount; ++j) {
      compare(j, 0);
      if (!handOn(j)) break;
    }
  } else {
    CompareInParallel(nCount, nWorkers, compare, handOn);
  }
  // Judged by the rows, not by the flag: 4 rows of 10 targets is a stopped run, but a stop that
  // comes during the last row leaves a complete one.
  result.bStopped = static_cast<long>(result.rows.size()) < nCount;
  return result;
}

}  // namespace

CompareResult RunMemoryComparison(const CompareJob& job, CRunControl& control) {
  // Both settings are made before the run object exists, and so before Prepare builds anything
  // from the source.
  SetLargeBufferFunctions(&zentor::AllocateLargePages, &zentor::FreeLargePages);
  zentor::KeepReservationsWithinLimit();
  CMemoryRun run(job, control);
  return run.Run();
}

}  // namespace zentor::python
