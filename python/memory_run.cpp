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
#include "batch/parallel_targets.h"
#include "batch/segment_stats.h"
#include "batch/shared_runs.h"
#include "batch/target_file.h"
#include "engine/comparer.h"
#include "engine/comparison_messages.h"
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
  CFileBytes file;
  const std::uint8_t* pBytes = nullptr;
  std::uint32_t nLength = 0;
};

bool Fail(CompareResult& result, SourceProblem problem, const char* pszText, const Input& input) {
  result.problem = problem;
  result.strMessage = pszText + input.strName;
  return false;
}

bool ReadSource(const Input& source, SourceBytes& bytes, CompareResult& result) {
  if (source.IsBuffer()) {
    if (source.nLength >= kMaxFileLength) {
      return Fail(result, SourceProblem::kTooLarge, kTooLargeMessage, source);
    }
    bytes.pBytes = source.pBytes;
    bytes.nLength = static_cast<std::uint32_t>(source.nLength);
    return true;
  }
  const char* pszPath = source.strPath.c_str();
  if (!bytes.file.Open(pszPath)) {
    return Fail(result, SourceProblem::kOpen, "Unable to open file: ", source);
  }
  if (bytes.file.TooLarge()) {
    return Fail(result, SourceProblem::kTooLarge, kTooLargeMessage, source);
  }
  if (!bytes.file.Allocate()) {
    return Fail(result, SourceProblem::kNoMemory, kNoMemoryMessage, source);
  }
  const FileRead read = bytes.file.Read();
  if (read != FileRead::kRead) {
    return Fail(result, SourceProblem::kRead, FileReadMessage(read), source);
  }
  bytes.file.Close();
  bytes.pBytes = bytes.file.Bytes();
  bytes.nLength = bytes.file.Length32();
  return true;
}

const char* StatusOf(ComparisonOutcome eOutcome) {
  switch (eOutcome) {
    case ComparisonOutcome::kCompared:
    case ComparisonOutcome::kTooShort:
      return "compared";
    case ComparisonOutcome::kFiltered:
      return "filtered";
    case ComparisonOutcome::kNoMemory:
      return "failed";
    case ComparisonOutcome::kStopped:
      return "stopped";
    case ComparisonOutcome::kSkipped:
      return "skipped";
  }
  return "compared";
}

// A target's numbers and its row, from the comparison's result.
struct TargetRow {
  ComparisonResult result;
  bool bFinished = false;  // the comparison finished (or the filter ruled the exact pass out)
  std::uint32_t nLength = 0;
  std::int32_t nTimeMs = 0;
  CTextString message;
};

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
  RowFields MakeRow(long nTarget, TargetRow& target, Worker& worker) const;

  const CompareJob& m_job;
  CRunControl& m_control;
  SourceBytes m_source;
  CPreparedSource m_prepared;
  std::vector<RowFields> m_rows;
};

std::unique_ptr<CMemoryRun::Worker> CMemoryRun::MakeWorker() const {
  const ComparerSettings settings{m_job.dQuickFilter, m_job.bSegments};
  std::unique_ptr<Worker> worker(new (std::nothrow)
                                     Worker(m_prepared, settings, &m_control.Flags()));
  if (worker && !worker->comparer.Ready()) worker.reset();
  return worker;
}

// Compares target nTarget on the worker and leaves its row.
void CMemoryRun::Compare(long nTarget, Worker& worker) {
  const Input& input = m_job.targets[static_cast<std::size_t>(nTarget)];
  TargetRow target;
  if (input.IsBuffer()) {
    const auto start = std::chrono::system_clock::now();
    if (input.nLength >= kMaxFileLength) {
      FailWith(target.message, kTooLargeMessage, input.strName.c_str());
    } else {
      target.nLength = static_cast<std::uint32_t>(input.nLength);
      target.result = worker.comparer.Compare(input.pBytes, target.nLength);
      DescribeOutcome(target.result.eOutcome, input.strName.c_str(), target.message);
      target.bFinished = target.result.eOutcome == ComparisonOutcome::kCompared ||
                         target.result.eOutcome == ComparisonOutcome::kFiltered;
    }
    const auto elapsed = std::chrono::system_clock::now() - start;
    target.nTimeMs = static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  } else {
    target.bFinished =
        CompareTargetPrepared(worker.comparer, input.strPath.c_str(), &m_control.Flags(),
                              target.result, target.nLength, target.nTimeMs, target.message);
  }
  m_rows[static_cast<std::size_t>(nTarget)] = MakeRow(nTarget, target, worker);
}

// The row of a compared target, as the batch run makes it.
RowFields CMemoryRun::MakeRow(long nTarget, TargetRow& target, Worker& worker) const {
  const Input& input = m_job.targets[static_cast<std::size_t>(nTarget)];
  const ComparisonResult& result = target.result;
  RowFields row;
  row.strFile = input.strName;
  row.nTimeMs = target.nTimeMs;
  bool bFull = result.dCc != -1.0 && target.bFinished;
  const bool bInterrupted = m_control.Flags().IsStopRequested();
  const bool bShorter = target.nLength < m_job.window.Bytes() && result.dCc == 0.0;
  SegmentStats stats;
  const SegmentArray& segments = worker.comparer.Segments();
  if (bFull && !ComputeSegmentStats(segments.pnLengths.get(), segments.nCount, stats)) {
    bFull = false;
    FailWith(target.message, kNoMemoryMessage, input.strName.c_str());
  }
  if (bFull && m_job.bSegments && !CollectSharedRuns(segments, row.runs)) {
    bFull = false;
    row.runs.clear();
    FailWith(target.message, kNoMemoryMessage, input.strName.c_str());
  }
  row.strMessage = target.message.m_pszData;
  const bool bFailed = !bFull && !row.strMessage.empty() && !bInterrupted && !bShorter;
  if (bFull || bShorter) {
    row.strStatus = "compared";
  } else if (bFailed) {
    row.strStatus = "failed";
  } else if (row.strMessage.empty()) {
    row.strStatus = "filtered";
  } else {
    row.strStatus =
        StatusOf(result.eOutcome == ComparisonOutcome::kSkipped ? ComparisonOutcome::kSkipped
                                                                : ComparisonOutcome::kStopped);
  }
  if (bFailed && !input.IsBuffer()) row.strSystemReason = FileProblem(input.strPath.c_str());
  if (!bFailed || target.nLength > 0) row.nLength = target.nLength;
  const bool bHasCc = result.dCc != -1.0 && std::isfinite(result.dCc);
  if (bHasCc) row.dCc = result.dCc;
  row.dSrcShared = Known(result.dSrcShared);
  row.dTgtShared = Known(result.dTgtShared);
  if (result.bQuickComputed) row.dQuick = Known(result.dQuick);
  if (bFull) {
    row.nSegments = stats.nCount;
    row.nMaxSegment = stats.nMax;
    row.nMinSegment = stats.nMin;
    row.dMedianSegment = Known(MedianValue(stats.fMedian));
  }
  row.bPartial = (row.strStatus == "stopped" || row.strStatus == "skipped") && bHasCc;
  if (!m_job.bSegments || !bFull) row.runs.clear();
  return row;
}

CompareResult CMemoryRun::Run() {
  CompareResult result;
  const long nCount = static_cast<long>(m_job.targets.size());
  m_control.SetTotal(nCount);
  const CRequestFlags& flags = m_control.Flags();
  if (!ReadSource(m_job.source, m_source, result)) return result;
  if (m_job.window.Bytes() >= m_source.nLength) {
    Fail(result, SourceProblem::kWindowTooBig,
         "Comparison window size is too big for the selected file: ", m_job.source);
    return result;
  }
  const unsigned nThreads = m_job.nJobs > 1 ? static_cast<unsigned>(m_job.nJobs) : 1u;
  if (!m_prepared.Prepare(m_source.pBytes, m_source.nLength, m_job.window.Bytes(), &flags,
                          nThreads) &&
      !flags.IsStopRequested()) {
    Fail(result, SourceProblem::kNoMemory, kNoMemoryMessage, m_job.source);
    return result;
  }
  if (flags.IsStopRequested()) {
    result.problem = SourceProblem::kStopped;
    return result;
  }
  const int nWorkers = static_cast<int>(std::max<long>(1, std::min<long>(m_job.nJobs, nCount)));
  std::vector<std::unique_ptr<Worker>> workers(static_cast<std::size_t>(nWorkers));
  for (auto& worker : workers) {
    worker = MakeWorker();
    if (!worker) {
      Fail(result, SourceProblem::kNoMemory, kNoMemoryMessage, m_job.source);
      return result;
    }
  }
  m_rows.resize(static_cast<std::size_t>(nCount));
  const auto compare = [&](long j, int w) { Compare(j, *workers[static_cast<std::size_t>(w)]); };
  const auto handOn = [&](long j) {
    result.rows.push_back(std::move(m_rows[static_cast<std::size_t>(j)]));
    m_control.Step(j + 1);
    return !flags.IsStopRequested();
  };
  if (nWorkers == 1) {
    for (long j = 0; j < nCount; ++j) {
      compare(j, 0);
      if (!handOn(j)) break;
    }
  } else {
    CompareInParallel(nCount, nWorkers, compare, handOn);
  }
  result.bStopped = static_cast<long>(result.rows.size()) < nCount;
  return result;
}

}  // namespace

CompareResult RunMemoryComparison(const CompareJob& job, CRunControl& control) {
  SetLargeBufferFunctions(&zentor::AllocateLargePages, &zentor::FreeLargePages);
  zentor::KeepReservationsWithinLimit();
  CMemoryRun run(job, control);
  return run.Run();
}

}  // namespace zentor::python
