// Making a target's row: its numbers, its status and, for a full row, the
// statistics of its shared runs.
#include "batch/target_row.h"

#include "batch/segment_stats.h"
#include "platform/file_system.h"

namespace zentor {

namespace {

// Takes the segment statistics of a full row: one whose exact pass ran to its
// end. Without the memory for them, the row is one that ran out of memory.
void TakeSegments(CComparer& comparer, bool bKeepRuns, TargetRow& target) {
  BatchRow& row = target.row;
  row.bFull = row.eLoadProblem == LoadProblem::kNone &&
              row.eOutcome == ComparisonOutcome::kCompared && row.dCc != -1.0;
  const SegmentArray& segments = comparer.Segments();
  if (row.bFull && (!ComputeSegmentStats(segments.pnLengths.get(), segments.nCount, row.segments) ||
                    (bKeepRuns && !CollectSharedRuns(segments, target.runs)))) {
    row.bFull = false;
    row.eOutcome = ComparisonOutcome::kNoMemory;
  }
  if (row.bFull && bKeepRuns) target.spans = comparer.SourceSpans();
  if (!row.bFull) {
    row.segments = SegmentStats{};
    target.runs.clear();
  }
}

}  // namespace

void MakeTargetRow(const std::string& strName, const std::string& strPath,
                   const TargetFileResult& result, CComparer& comparer, bool bKeepRuns,
                   TargetRow& target) {
  BatchRow& row = target.row;
  const ComparisonResult& comparison = result.comparison;
  row.strFile = strName;
  row.strPath = strPath;
  row.nLength = result.load.nLength;
  row.nTimeMs = result.nTimeMs;
  row.eLoadProblem = result.load.eProblem;
  row.eOutcome = comparison.eOutcome;
  row.bQuickComputed = comparison.bQuickComputed;
  row.dQuick = comparison.dQuick;
  row.dCc = comparison.dCc;
  row.dSrcShared = comparison.dSrcShared;
  row.dTgtShared = comparison.dTgtShared;
  TakeSegments(comparer, bKeepRuns, target);
  row.status = StatusOf(row.eLoadProblem, row.eOutcome);
  if (row.status == RowStatus::kFailed) row.strSystemReason = zentor::FileProblem(strPath.c_str());
}

}  // namespace zentor
