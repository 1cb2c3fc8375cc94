// The steps that the single-source run and the all-pairs run share: the
// usage message, gathering the targets (a directory by its filter, or a
// list), refusing an output that is a file being compared, claiming the named
// outputs around the run, whether the progress line is drawn, and writing to
// standard output with its failures told apart.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/options.h"

namespace zentor::cli {

inline constexpr int kExitCompleted = 0;
// Nothing to compare, or the directory, the list of targets, the source or the
// report failed.
inline constexpr int kExitFailed = 1;
// The command line was wrong, or its report would replace a file it compares.
inline constexpr int kExitUsage = 2;
// Stopped (Ctrl-C, SIGTERM, SIGHUP): the report keeps the rows done so far.
inline constexpr int kExitStopped = 3;
// The run went to its end, but some target could not be compared or some
// folder could not be listed.
inline constexpr int kExitIncomplete = 4;

// Writes "zentor: MESSAGE" and the hint to --help; gives the usage status.
int UsageFailure(const std::string& strMessage, std::FILE* pErr);

enum class Gathered { kFailed, kWrongUsage, kComplete, kIncomplete };

// The targets: the list file's paths, or the directory's candidates with the
// number of files the filter left out. Failed when the list or the directory
// cannot be read; a directory listing that is not complete prints its notes
// and is incomplete.
Gathered GatherTargets(const Options& options, std::FILE* pErr, std::vector<std::string>& astrNames,
                       long& nLeftOut);

// Names on pErr the first named output (report, list of runs, page) that
// exists and is strSource or one of the files astrNames (joined with
// strDirectory), by file identity; true when there is one. Writing it would
// destroy what the run compares. strSource may be empty (no source).
bool OutputIsComparedFile(const Options& options, const std::string& strSource,
                          const std::string& strDirectory,
                          const std::vector<std::string>& astrNames, std::FILE* pErr);

// Claims the named outputs (cli/named_outputs.h), then runs: run receives the
// named outputs that did not exist before their claim (the run's own files,
// never its targets) and sets bRowsWritten once the run reached its
// comparisons; a claimed file the run never wrote is removed again. Gives
// run's status, or the claim's failure.
int ClaimOutputsAndRun(const Options& options, std::FILE* pErr,
                       const std::function<int(const std::vector<std::string>& astrNewOutputs,
                                               bool& bRowsWritten)>& run);

// Whether the run draws its progress line on pErr: a terminal, without --quiet.
bool ShowsProgress(const Options& options, std::FILE* pErr);

// Whether the run's data take standard output (--json, or an output named
// "-"), so that the table stays off it.
bool StandardOutputTaken(const Options& options);

enum class OutWrite {
  kWritten,     // handed to the system
  kReaderGone,  // a pipe whose reader went away (into "head"): stop quietly
  kFailed,      // any other failure: strMessage says why
};

// Writes the text to pOut and flushes it.
OutWrite WriteStandardOutput(std::FILE* pOut, const std::string& strText, std::string& strMessage);

}  // namespace zentor::cli
