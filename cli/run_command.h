// The zentor program from its arguments to its exit status: parse, list the
// candidates, run the batch job with Ctrl-C as Stop, print the report's path
// and the table.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/options.h"

namespace zentor::cli {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitFailed = 1;  // stopped, nothing to compare, source or report failure
inline constexpr int kExitUsage = 2;

// Runs the command line (the arguments after the program name); gives the
// exit status.
int RunCommandLine(const std::vector<std::string>& arguments, std::FILE* pOut, std::FILE* pErr);

// Runs a parsed job; gives the exit status.
int RunJob(const Options& options, std::FILE* pOut, std::FILE* pErr);

}  // namespace zentor::cli
