// The zentor program from its arguments to its exit status: parse, list the
// candidates or read the list of targets, run the batch job with Ctrl-C as
// Stop, print the report's path and the table.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "cli/options.h"
#include "cli/run_steps.h"

namespace zentor::cli {

// Runs the command line (the arguments after the program name); gives the
// exit status.
int RunCommandLine(const std::vector<std::string>& arguments, std::FILE* pOut, std::FILE* pErr);

// The batch job of a parsed command line with its targets; the number of
// jobs resolved (0 becomes the number of cores), and a report to "-" written
// to pOut.
BatchJob MakeBatchJob(const Options& options, std::vector<std::string> astrNames, std::FILE* pOut);

// Runs a parsed job; gives the exit status.
int RunJob(const Options& options, std::FILE* pOut, std::FILE* pErr);

}  // namespace zentor::cli
