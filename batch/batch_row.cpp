// What a row's values stand for.
#include "batch/batch_row.h"

#include <cmath>

namespace zentor {

// A load failure wins over eOutcome, so kCannotOpen gives kFailed even beside the default
// kCompared. A stopped load is decided by eOutcome, which must then be kStopped to give that
// status.
RowStatus StatusOf(LoadProblem eLoadProblem, ComparisonOutcome eOutcome) {
  if (eLoadProblem != LoadProblem::kNone && eLoadProblem != LoadProblem::kStopped) {
    return RowStatus::kFailed;
  }
  switch (eOutcome) {
    case ComparisonOutcome::kCompared:
    case ComparisonOutcome::kTooShort:  // compared: it shares nothing
      return RowStatus::kCompared;
    case ComparisonOutcome::kFiltered:
      return RowStatus::kFiltered;
    case ComparisonOutcome::kNoMemory:
      return RowStatus::kFailed;
    case ComparisonOutcome::kSkipped:
      return RowStatus::kSkipped;
    case ComparisonOutcome::kStopped:
      break;
  }
  return RowStatus::kStopped;
}

bool HasCc(const BatchRow& row) {
  // -1.0 is the field's initial value, exact in a double; isfinite also rejects NaN and
  // infinities.
  return row.dCc != -1.0 && std::isfinite(row.dCc);
}

bool IsPartial(const BatchRow& row) {
  return (row.status == RowStatus::kStopped || row.status == RowStatus::kSkipped) && HasCc(row);
}

bool HasLength(const BatchRow& row) {
  // Zero means unknown only on failed rows: an empty file that was compared has a known length of
  // 0.
  return row.status != RowStatus::kFailed || row.nLength > 0;
}

}  // namespace zentor
