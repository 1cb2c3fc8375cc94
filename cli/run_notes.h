// What the command line says on standard error about the targets of a run:
// one line for each target that could not be compared, advice on the window
// when no target shares a stretch of its length, and the closing summary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace zentor::cli {

// Above this window size, a run in which nothing is shared gets the advice.
inline constexpr long kAdvisedWindowAbove = 64;

// The line for a failed target, line end included: the system's reason when
// the system would not open it ("zentor: cannot open a.bin: Permission
// denied"), else the row's message.
std::string FailureLine(const BatchRow& row);

// The same line for a file named strName: "cannot open" with the system's
// reason when there is one, else "cannot compare" with strMessage.
std::string FileFailureLine(const std::string& strName, const std::string& strSystemReason,
                            const std::string& strMessage);

// The advice, line end included, when at least one target was compared, none
// shares a stretch of the window's length with the source, and the window is above
// kAdvisedWindowAbove; else empty. The source itself and its copies (targets
// of nSourceLength bytes that one shared run covers whole) share everything
// and say nothing about the window: with them alone the advice still comes.
std::string WindowAdvice(const std::vector<BatchRow>& rows, WindowSize window,
                         std::uint32_t nSourceLength);

// "120 targets: 117 compared, 2 failed, 1 filtered", line end included: the
// targets of the job, how many were compared, and each other status that
// occurred, with the targets a stop left untouched as "not reached". The
// files that --filter left out of the directory follow when there are any:
// "7 targets: 7 compared; 10 files left out by --filter".
std::string SummaryLine(const std::vector<BatchRow>& rows, std::size_t nTargets, long nLeftOut = 0);

// The summary of a query of a collection index, line end included: "1000
// files in the index: 12 compared, 990 share nothing", then "; 2 changed
// since indexed" and "; 1 missing" when there are any. Share nothing: the
// files that the anchors ruled out, and the compared ones that share no
// stretch of the window's length.
std::string IndexSummaryLine(std::uint64_t nIndexed, const std::vector<BatchRow>& rows,
                             std::size_t nUnshared, std::size_t nChanged, std::size_t nMissing);

}  // namespace zentor::cli
