// The collection index on the command line: --build-index INDEX from a
// DIRECTORY or a list, --update-index INDEX, and --index INDEX SOURCE...,
// which compares each SOURCE with the indexed files that may share with it.
#pragma once

#include <cstdio>

#include "cli/options.h"

namespace zentor::cli {

// Runs the index command that the options name; gives the exit status.
int RunIndexCommand(const Options& options, std::FILE* pOut, std::FILE* pErr);

// Compares each SOURCE with the index (cli/index_query_command.cpp).
int RunIndexQueryCommand(const Options& options, std::FILE* pOut, std::FILE* pErr);

}  // namespace zentor::cli
