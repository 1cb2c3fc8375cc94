// A comparison as the Python module runs it: the batch run itself, without a
// report, with the targets given as bytes compared in place (and a source
// given as bytes prepared in place), the rows and shared runs collected.
#pragma once

#include "python/compare_job.h"
#include "python/run_control.h"

namespace zentor::python {

CompareResult RunComparison(const CompareJob& job, CRunControl& control);

// Notes in result whether a stop ended the run, before or after the source
// was ready.
void TakeOutcome(BatchOutcome eOutcome, CompareResult& result);

}  // namespace zentor::python
