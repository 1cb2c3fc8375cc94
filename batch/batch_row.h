// A target's row: what the comparison of one selected file gave, as every
// output takes it (the report, the table, the JSON lines, the HTML page and
// the desktop program).
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "batch/file_loader.h"
#include "engine/comparison_outcome.h"

namespace zentor {

// What became of a target.
enum class RowStatus {
  kCompared,  // compared to the end (also a target shorter than the window)
  kFiltered,  // its cc_quick was below the quick filter: no exact pass
  kFailed,    // it could not be compared: not loaded, or no memory to compare it
  kSkipped,   // a skip request ended its comparison
  kStopped,   // a stop request ended its comparison and the run
};

// The lengths of the shared runs an exact pass found: count, longest,
// shortest and median (in single precision, interpolated between the middle
// values).
struct SegmentStats {
  std::uint32_t nCount = 0;
  std::uint32_t nMax = 0;
  std::uint32_t nMin = 0;
  float fMedian = 0.0f;
};

struct BatchRow {
  std::string strFile;  // the name as listed
  std::string strPath;  // the path that was opened, which messages name
  std::uint32_t nLength = 0;
  double dCc = -1.0;
  double dQuick = 1.0;
  std::int32_t nTimeMs = 0;
  // The exact pass ran to its end: cc is a result and segments hold its runs.
  bool bFull = false;
  SegmentStats segments;
  // How the target ended: the loader's result and, once it was loaded, the
  // comparison's outcome. The status follows from both (StatusOf); the msg
  // column's words are the writers' (RowMessage, batch/outcome_words.h).
  LoadProblem eLoadProblem = LoadProblem::kNone;
  ComparisonOutcome eOutcome = ComparisonOutcome::kCompared;
  RowStatus status = RowStatus::kCompared;
  // dQuick is the quick pass's result, not the report's placeholder (1.0 for
  // a target never read, -1.0 for a quick pass that was stopped).
  bool bQuickComputed = false;
  // The exact shares beside cc: the share of the source's bytes (of the
  // target's bytes) that lie inside at least one window of n bytes that also
  // occurs in the other file. NaN: not computed.
  double dSrcShared = std::numeric_limits<double>::quiet_NaN();
  double dTgtShared = std::numeric_limits<double>::quiet_NaN();
  // For a failed target that the system would not open: the system's reason
  // ("Permission denied"); empty otherwise.
  std::string strSystemReason;
  // With a job that compares each file once: the target is the source file
  // itself (by identity; a copy is another file).
  bool bSourceItself = false;
};

// The status of a target that the loader left with eLoadProblem and the
// comparison with eOutcome (which counts only once the target was loaded).
RowStatus StatusOf(LoadProblem eLoadProblem, ComparisonOutcome eOutcome);

// cc holds a number: the exact pass ran, to its end or part of the way.
bool HasCc(const BatchRow& row);

// The row's cc (and shares) are the values reached when a stop or skip
// request ended the comparison, not results.
bool IsPartial(const BatchRow& row);

// The target's length is known (a target that could not be opened has none).
bool HasLength(const BatchRow& row);

}  // namespace zentor
