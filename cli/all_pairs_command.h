// zentor --all-pairs: every file of a directory (or of a list) against every
// other. Lists or reads the files, runs the all-pairs run with Ctrl-C as
// Stop, writes the pairs file (its path on the first line of standard output,
// then the pairs as a table), the JSON Lines and the page, and gives the exit
// status of the program.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "batch/all_pairs_run.h"
#include "cli/options.h"

namespace zentor::cli {

// The table of the pairs as the terminal shows them: file_a, file_b, a_in_b
// and b_in_a, names on the left and shares on the right, two blanks apart.
std::string FormatPairsTable(const std::vector<std::string>& astrNames,
                             const std::vector<PairRow>& rows);

// Runs a parsed --all-pairs command line; gives the exit status.
int RunAllPairsCommand(const Options& options, std::FILE* pOut, std::FILE* pErr);

}  // namespace zentor::cli
