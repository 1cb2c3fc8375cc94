// The second set of an all-pairs run with --against: its list read, both
// sets' files named alike (as paths) in one list, and each file's sets.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "batch/all_pairs_run.h"
#include "cli/options.h"

namespace zentor::cli {

// Adds the files of the --against list to the job after the run's own and
// records each file's sets: a path that both sets hold (as written) is one
// file in both. The run's own files become paths, joined with the job's
// directory, which is then dropped. The outputs the run created
// (astrNewOutputs) are left out of the list, as out of the run's files. False
// with the message shown when the list cannot be read.
bool AddAgainstList(const Options& options, const std::vector<std::string>& astrNewOutputs,
                    std::FILE* pErr, AllPairsJob& job);

}  // namespace zentor::cli
