// Runs a collection index's query for the Python module; see index_run.h.
#include "python/index_run.h"

#include <utility>

#include "batch/file_bytes.h"
#include "batch/file_loader.h"
#include "batch/index_query.h"
#include "batch/job_rules.h"
#include "batch/outcome_words.h"
#include "python/collecting_host.h"
#include "python/compare_run.h"

namespace zentor::python {

namespace {

// Looks up each file number in the index and copies its name into a string of its own, in the
// order of the numbers, so the lists no longer depend on the index.
std::vector<std::string> NamesOf(const CIndexReader& index,
                                 const std::vector<std::uint32_t>& anFiles) {
  std::vector<std::string> astrNames;
  astrNames.reserve(anFiles.size());
  for (const std::uint32_t nFile : anFiles) astrNames.emplace_back(index.File(nFile).name);
  return astrNames;
}

}  // namespace

// Both early returns leave the rows and name lists empty: one when a path source does not load,
// the other when the plan cannot be made from the index.
IndexQueryOutput RunIndexComparison(const CIndexReader& index, const IndexQueryJob& job,
                                    CRunControl& control) {
  IndexQueryOutput output;
  // Declared out here because source points into its bytes until the query has run.
  CFileBytes file;
  HeldBytes source{job.source.pBytes, job.source.nLength};
  if (!job.source.IsBuffer()) {
    const FileLoad load = LoadFile(job.source.strPath.c_str(), file);
    if (load.eProblem != LoadProblem::kNone) {
      output.strSourceProblem = LoadProblemText(load.eProblem) + job.source.strPath;
      return output;
    }
    source = HeldBytes{file.Bytes(), file.Length()};
  }
  BatchJob batch;
  batch.strSourceFile = job.source.IsBuffer() ? job.source.strName : job.source.strPath;
  batch.sourceHeld = source;
  // The window is the one the index was built with; the job has none of its own.
  CheckWindowSize(static_cast<std::int32_t>(index.Window()), batch.window);
  batch.dQuickFilter = job.dQuickFilter;
  batch.nJobs = job.nJobs;
  batch.bKeepRuns = job.bSegments;
  batch.bWriteReport = false;
  batch.bOnceEachFile = true;
  IndexQueryPlan plan;
  // The plan comes before the host, which needs the number of targets it picked.
  if (!PlanIndexQuery(index, source.pBytes, source.nLength, plan)) {
    output.bDamaged = true;
    return output;
  }
  CCollectingHost host(control, output.result, plan.anTargets.size());
  control.SetTotal(static_cast<long>(plan.anTargets.size()));
  IndexQueryResult query;
  // The plan is moved away here, so the name lists below read query.plan instead.
  RunPlannedQuery(index, std::move(plan), std::move(batch), control.Flags(), host, query);
  // A query that did not run has no outcome to take, and both stop flags stay false.
  if (query.bRan) TakeOutcome(query.outcome, output.result);
  output.astrUnshared = NamesOf(index, query.plan.anUnshared);
  output.astrChanged = NamesOf(index, query.anChanged);
  output.astrMissing = NamesOf(index, query.plan.anMissing);
  return output;
}

}  // namespace zentor::python
