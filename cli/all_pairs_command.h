// zentor --all-pairs: every file of a directory (or of a list) against every
// other, through the same steps as a single-source run (cli/run_steps.h):
// the named outputs claimed first, the files gathered, the all-pairs run with
// Ctrl-C as Stop, the pairs file (its path on the first line of standard
// output, then the pairs as a table), the JSON Lines and the page, the
// summary on standard error and the exit status of the program.
#pragma once

#include <cstdio>

#include "cli/options.h"

namespace zentor::cli {

// Runs a parsed --all-pairs command line; gives the exit status.
int RunAllPairsCommand(const Options& options, std::FILE* pOut, std::FILE* pErr);

}  // namespace zentor::cli
