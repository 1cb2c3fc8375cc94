// The batch run as the Python module drives it: the rows go to a host that
// keeps them and counts them as the run's steps, and the targets given as
// bytes come from the job instead of files.
#include "python/compare_run.h"

#include <utility>

#include "batch/batch_run.h"
#include "python/collecting_host.h"

namespace zentor::python {

namespace {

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

void TakeOutcome(BatchOutcome eOutcome, CompareResult& result) {
  result.bSourceStopped = eOutcome == BatchOutcome::kStoppedEarly;
  result.bStopped = eOutcome == BatchOutcome::kStopped;
}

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
  TakeOutcome(RunBatch(batch, control.Flags(), host), result);
  return result;
}

}  // namespace zentor::python
