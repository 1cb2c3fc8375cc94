// A row as the Python module hands it on: every field of a target's row in
// plain values, with "not computed" as an absent value, exactly as the JSON
// rows of the command line show them. This file and row_fields.cpp are the
// module's only readers of the batch run's row record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_row.h"
#include "batch/shared_runs.h"

namespace zentor::python {

struct RowFields {
  std::string strFile;
  std::optional<std::uint32_t> nLength;
  std::optional<double> dCc;
  std::optional<double> dSrcShared;
  std::optional<double> dTgtShared;
  std::optional<double> dQuick;
  std::int32_t nTimeMs = 0;
  std::optional<std::uint32_t> nSegments;
  std::optional<std::uint32_t> nMaxSegment;
  std::optional<std::uint32_t> nMinSegment;
  std::optional<double> dMedianSegment;
  std::string strMessage;
  std::string strStatus;  // compared, filtered, failed, skipped or stopped
  bool bPartial = false;
  std::string strSystemReason;  // why the system would not open the target
  std::vector<SharedRun> runs;  // with segments asked for: by source offset
};

// The fields of a row the batch run wrote.
RowFields RowFieldsOf(const BatchRow& row);

// A finite number, or nothing.
std::optional<double> Known(double dValue);

// The single-precision median as the double that its shortest text reads
// back as (the JSON rows write the float's shortest text).
double MedianValue(float fMedian);

}  // namespace zentor::python
