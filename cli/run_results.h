// The ends of a single-source run that a directory run and an index query
// share: whether the run reached its rows, what goes to the terminal after
// it, its exit status, and the early check of a source that cannot be read.
#pragma once

#include <cstdio>
#include <vector>

#include "batch/batch_run.h"
#include "cli/options.h"
#include "cli/outputs_host.h"
#include "cli/run_steps.h"

namespace zentor::cli {

// Whether the run reached its comparisons, so that its rows are worth showing.
bool RowsBegan(BatchOutcome outcome);

// What goes to the terminal after the run: with standard output free, the
// report's path and the table (as wide as a terminal it goes to); with
// standard output taken by the rows as data, the report's path on standard
// error; with --quiet, nothing.
void ShowResults(const Options& options, BatchOutcome outcome, COutputsHost& host, std::FILE* pOut,
                 std::FILE* pErr);

// The exit status of a run that ended with outcome, its targets gathered
// as gathered, and these rows.
int ExitStatus(BatchOutcome outcome, Gathered gathered, const std::vector<BatchRow>& rows);

// Names on pErr a source that cannot be read, with the system's reason;
// true when there is one. The run would find the same, but only after the
// outputs were claimed and the targets listed, and without the reason.
bool SourceIsUnreadable(const Options& options, std::FILE* pErr);

}  // namespace zentor::cli
