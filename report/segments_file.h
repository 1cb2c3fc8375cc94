// The list of shared runs (--segments): a tab-separated text with a header
// line and one line per run of every target, targets in the order of their
// rows and each target's runs by source offset. The target's name is written
// as the report writes it.
#pragma once

#include <string>
#include <vector>

#include "batch/shared_runs.h"

namespace zentor {

inline constexpr char kSegmentsHeader[] = "File\tsource_offset\ttarget_offset\tlength\n";

// The lines of one target's runs.
std::string SegmentLines(const std::string& strFile, const std::vector<SharedRun>& runs);

}  // namespace zentor
