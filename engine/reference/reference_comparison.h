// The reference comparison: plain, obviously right and slow. Both files get a
// window-sum index (engine/window_sum_index.h) sorted by sum and content,
// cc_quick is the quick pass over the two indexes and cc the exact pass
// (engine/exact_pass.h); the target comparison wraps the passes in their
// steps and ways out (a target shorter than the window, the quick filter, a
// stop request between steps). The fast path (engine/comparer.h) must equal
// it value for value; the tests and the benchmark's textbook program measure
// against it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/comparison_outcome.h"
#include "engine/progress.h"
#include "engine/request_flags.h"

namespace zentor::reference {

using Bytes = std::vector<std::uint8_t>;

struct Result {
  ComparisonOutcome eOutcome = ComparisonOutcome::kCompared;
  double dQuick = 1.0;  // 1.0 until the quick pass has run
  double dCc = -1.0;    // -1.0 until the exact pass has run
  // The lengths of the shared runs and where each lies, (source, target), in
  // the order the exact pass found them.
  std::vector<std::uint32_t> anSegments;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
};

struct Settings {
  double dQuickFilter = 0.0;  // below this cc_quick, no exact pass
  const CRequestFlags* pFlags = nullptr;
  CProgressSink* pProgress = nullptr;
};

// The quick pass and the exact pass over the indexes of both files, one after
// the other and nothing around them: the passes poll the stop request
// themselves and leave their values as they are when it ends them. A source
// of exactly n bytes (no window start) gives NaN for both.
Result RunPasses(const Bytes& source, const Bytes& target, std::uint32_t nWindow,
                 const CRequestFlags* pFlags = nullptr, CProgressSink* pProgress = nullptr);

// The target comparison: a target shorter than the window gives kTooShort
// with 0 for both coefficients; a cc_quick below the quick filter kFiltered
// (cc stays -1.0); a stop request noticed between steps or inside a pass
// kStopped with the values reached; otherwise kCompared.
Result CompareTarget(const Bytes& source, const Bytes& target, std::uint32_t nWindow,
                     const Settings& settings = {});

}  // namespace zentor::reference
