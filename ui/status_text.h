// The desktop program's status line: the words it shows for where a run
// stands. "Processing PATH" while the source is read, with the share of its
// preparation done; "Comparing I of N (NAME) " for each target, followed,
// while its exact pass walks the source, by " : P% complete, cc=C".
#pragma once

#include <string>

#include "batch/batch_run.h"

std::string RunStatusText(const zentor::RunProgress& progress);
