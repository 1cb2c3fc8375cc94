// A comparison where the source or some target is bytes in memory: the
// source is prepared from the caller's bytes without a copy, and each target
// is compared from its bytes (or read from its file), by as many comparers
// as the job asks for, the rows handed on in the targets' order.
#pragma once

#include "python/compare_job.h"
#include "python/run_control.h"

namespace zentor::python {

CompareResult RunMemoryComparison(const CompareJob& job, CRunControl& control);

}  // namespace zentor::python
