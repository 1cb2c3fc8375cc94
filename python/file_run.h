// A comparison whose source and targets are all files: the batch run itself,
// without a report, its rows (and shared runs) collected.
#pragma once

#include "python/compare_job.h"
#include "python/run_control.h"

namespace zentor::python {

CompareResult RunFileComparison(const CompareJob& job, CRunControl& control);

}  // namespace zentor::python
