// What a row's values stand for.
#include "batch/batch_row.h"

#include <cmath>

namespace zentor {

bool HasCc(const BatchRow& row) {
  return row.dCc != -1.0 && std::isfinite(row.dCc);
}

bool IsPartial(const BatchRow& row) {
  return (row.status == RowStatus::kStopped || row.status == RowStatus::kSkipped) && HasCc(row);
}

bool HasLength(const BatchRow& row) {
  return row.status != RowStatus::kFailed || row.nLength > 0;
}

}  // namespace zentor
