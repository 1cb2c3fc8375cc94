// The batch run as the Python module drives it: the rows go to a host that
// keeps them and counts them as the run's steps, and the targets given as
// bytes come from the job instead of files.
#include "python/compare_run.h"

#include <utility>

#include "batch/batch_run.h"

namespace zentor::python {

namespace {

class CCollectingHost : public CRunHost {
 public:
  CCollectingHost(CRunControl& control, CompareResult& result, std::size_t nTargets)
      : m_control(control), m_result(result) {
    m_result.rows.reserve(nTargets);
    m_pendingRuns.resize(nTargets);
  }

  void ShowProgress(const RunProgress& progress) override { (void)progress; }
  void ShowMessage(const char* pszText) override { m_result.strMessage = pszText; }
  void SourceFailed(SourceFailure eFailure) override { m_result.eSourceFailure = eFailure; }
  void OpenReport(const char* pszPath) override { (void)pszPath; }
  void RunFinished() override {}
  void RowRuns(long nIndex, const BatchRow& row, std::vector<SharedRun>& runs,
               std::vector<SharedSpan>& spans) override {
    (void)row, (void)spans;
    m_pendingRuns[static_cast<std::size_t>(nIndex)] = std::move(runs);
  }
  void RowWritten(long nIndex, long nCount, const BatchRow& row) override {
    (void)nCount;
    RowFields fields = RowFieldsOf(row);
    fields.runs = std::move(m_pendingRuns[static_cast<std::size_t>(nIndex)]);
    m_result.rows.push_back(std::move(fields));
    m_control.Step(static_cast<long>(m_result.rows.size()));
  }

 private:
  CRunControl& m_control;
  CompareResult& m_result;
  std::vector<std::vector<SharedRun>> m_pendingRuns;
};

// The job's targets that are bytes in memory.
class CJobTargets : public CTargetSource {
 public:
  explicit CJobTargets(const std::vector<Input>& targets) : m_targets(targets) {}
  bool TargetBytes(long nIndex, HeldBytes& bytes) const override {
    const Input& target = m_targets[static_cast<std::size_t>(nIndex)];
    if (!target.IsBuffer()) return false;
    bytes = HeldBytes{target.pBytes, target.nLength};
    return true;
  }

 private:
  const std::vector<Input>& m_targets;
};

}  // namespace

CompareResult RunComparison(const CompareJob& job, CRunControl& control) {
  const CJobTargets targets(job.targets);
  BatchJob batch;
  for (const Input& target : job.targets) batch.astrSelectedFiles.push_back(target.strName);
  batch.strSourceFile = job.source.strName;
  if (job.source.IsBuffer()) batch.sourceHeld = HeldBytes{job.source.pBytes, job.source.nLength};
  batch.pTargetSource = &targets;
  batch.strDirectory = job.strDirectory;
  batch.window = job.window;
  batch.dQuickFilter = job.dQuickFilter;
  batch.nJobs = job.nJobs;
  batch.bKeepRuns = job.bSegments;
  batch.bNamesAsWritten = true;
  batch.bWriteReport = false;
  batch.bOnceEachFile = true;
  CompareResult result;
  CCollectingHost host(control, result, job.targets.size());
  control.SetTotal(static_cast<long>(job.targets.size()));
  const BatchOutcome outcome = RunBatch(batch, control.Flags(), host);
  switch (outcome) {
    case BatchOutcome::kStoppedEarly:
      result.bSourceStopped = true;
      break;
    case BatchOutcome::kStopped:
      result.bStopped = true;
      break;
    default:
      break;
  }
  return result;
}

}  // namespace zentor::python
