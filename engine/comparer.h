// One comparer of a run: built once from the prepared source, the run's
// settings and its control (the request flags and a progress sink), it owns
// its working memory and compares one target's bytes at a time into a result
// value whose outcome (engine/comparison_outcome.h) tells how it ended.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/comparison_outcome.h"
#include "engine/prepared_source.h"
#include "engine/progress.h"
#include "engine/request_flags.h"
#include "engine/segment_array.h"
#include "engine/target_work.h"

namespace zentor {

struct ComparisonResult {
  ComparisonOutcome eOutcome = ComparisonOutcome::kCompared;
  double dQuick = 1.0;          // 1.0 until the quick pass has run
  bool bQuickComputed = false;  // dQuick is the quick pass's result
  double dCc = -1.0;            // -1.0 until the exact pass has run
  // The shares of the source's and the target's bytes in windows the other
  // holds; NaN unless the exact pass ran to its end (0 for a short target).
  double dSrcShared = std::numeric_limits<double>::quiet_NaN();
  double dTgtShared = std::numeric_limits<double>::quiet_NaN();
};

struct ComparerSettings {
  double dQuickFilter = 0.0;  // below this cc_quick, no exact pass
  bool bKeepPlaces = false;   // keep where each run lies, and the source's shared stretches
};

// The memory that comparing a target of nLength bytes takes beyond what a
// comparer keeps for the whole run: the target's bytes and room for the
// chunks of its window look-ups.
inline std::uint64_t TargetMemoryNeeded(std::uint32_t nLength) {
  constexpr std::uint64_t kChunkRoom = std::uint64_t{4} << 20;
  return std::uint64_t{nLength} + kChunkRoom;
}

class CComparer {
 public:
  CComparer(const CPreparedSource& source, const ComparerSettings& settings,
            const CRequestFlags* pFlags, CProgressSink* pProgress);

  // False when the working memory for the source could not be had.
  bool Ready() const { return m_bReady; }

  // Compares the target's bytes with the source.
  ComparisonResult Compare(const std::uint8_t* pBytes, std::uint32_t nLength);

  // The runs of the last comparison, in the order they were found.
  const SegmentArray& Segments() const { return m_segments; }
  // The source's stretches that lie in windows the target holds, by offset
  // (when places are kept and the last comparison ran to its end).
  const std::vector<ByteSpan>& SourceSpans() { return m_work.SourceSpans(); }

 private:
  ComparisonOutcome Interrupted() const;

  const CPreparedSource& m_source;
  ComparerSettings m_settings;
  const CRequestFlags* m_pFlags;
  CProgressSink* m_pProgress;
  CTargetWork m_work;
  SegmentArray m_segments;
  bool m_bReady = false;
};

}  // namespace zentor
