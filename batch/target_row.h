// A target's row from what its comparison gave: the loader's result, the
// comparer's outcome and numbers, and, for a row whose exact pass ran to its
// end, the segment statistics (and the shared runs when they are kept). Every
// front that compares targets makes its rows here, so a row means the same
// whichever front made it.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_row.h"
#include "batch/shared_runs.h"
#include "batch/target_file.h"
#include "engine/comparer.h"

namespace zentor {

struct TargetRow {
  BatchRow row;
  std::vector<SharedRun> runs;  // only when they are kept
  std::vector<SharedSpan> spans;
};

// Fills target.row (and its runs and spans with bKeepRuns) for the target
// listed as strName and opened at strPath, which its messages name; a failed
// target's row carries the system's reason for that path.
void MakeTargetRow(const std::string& strName, const std::string& strPath,
                   const TargetFileResult& result, CComparer& comparer, bool bKeepRuns,
                   TargetRow& target);

}  // namespace zentor
