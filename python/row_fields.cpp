// Reading the batch run's row into plain fields.
#include "python/row_fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "batch/outcome_words.h"

namespace zentor::python {

// NaN and the infinities count as unknown.
std::optional<double> Known(double dValue) {
  if (!std::isfinite(dValue)) return std::nullopt;
  return dValue;
}

// Goes through the shortest decimal text that gives back the same float, so 0.1f becomes 0.1 and
// not 0.10000000149011612, as a plain cast would.
double MedianValue(float fMedian) {
  if (!std::isfinite(fMedian)) return static_cast<double>(fMedian);
  char szNumber[64];
  // The last byte of the array is kept free for the terminator that strtod needs.
  const auto result = std::to_chars(szNumber, szNumber + sizeof szNumber - 1, fMedian);
  *result.ptr = '\0';
  return std::strtod(szNumber, nullptr);
}

RowFields RowFieldsOf(const BatchRow& row) {
  RowFields fields;
  fields.strFile = row.strFile;
  if (HasLength(row)) fields.nLength = row.nLength;
  if (HasCc(row)) fields.dCc = row.dCc;
  fields.dSrcShared = Known(row.dSrcShared);
  fields.dTgtShared = Known(row.dTgtShared);
  if (row.bQuickComputed) fields.dQuick = Known(row.dQuick);
  fields.nTimeMs = row.nTimeMs;
  // Without a full comparison the segment fields stay empty, and so reach Python as None, not as
  // 0.
  if (row.bFull) {
    fields.nSegments = row.segments.nCount;
    fields.nMaxSegment = row.segments.nMax;
    fields.nMinSegment = row.segments.nMin;
    fields.dMedianSegment = Known(MedianValue(row.segments.fMedian));
  }
  fields.strMessage = RowMessage(row);
  fields.strStatus = StatusWord(row.status);
  fields.bPartial = IsPartial(row);
  fields.strSystemReason = row.strSystemReason;
  return fields;
}

}  // namespace zentor::python
