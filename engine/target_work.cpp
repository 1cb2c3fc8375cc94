// Sizing the comparison buffers and undoing what a target left in them.
#include "engine/target_work.h"

#include <algorithm>
#include <new>

#include "engine/prepared_source.h"
#include "engine/window_bits.h"

namespace zentor {

bool CTargetWork::Fit(const CPreparedSource& source) {
  try {
    // Sums of n bytes run from 0 to 255n, hence the extra bit before rounding up to whole words. A
    // window of 50 needs 12751 bits, which is 200 words.
    const std::size_t nSumWords = (std::size_t{source.Window()} * 255 + 1 + 63) / 64;
    // Buffers only grow, so a smaller source later reuses the larger ones.
    if (m_sumBits.size() < nSumWords) m_sumBits.resize(nSumWords);
    const std::size_t nCoverageWords = (std::size_t{source.Length()} + 1 + 63) / 64;
    if (m_coverage.size() < nCoverageWords) m_coverage.resize(nCoverageWords);
    const std::size_t nSeenWords = (std::size_t{source.Count()} + 63) / 64;
    if (m_seen.size() < nSeenWords) m_seen.resize(nSeenWords);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CTargetWork::FitChunk(std::uint32_t nWindows) {
  try {
    if (m_chunkMixed.size() < nWindows) m_chunkMixed.resize(nWindows);
    if (m_chunkCandidates.size() < nWindows) m_chunkCandidates.resize(nWindows);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CTargetWork::FitByWindow(std::uint32_t nWindows) {
  try {
    if (m_byWindow.size() < nWindows) m_byWindow.resize(nWindows);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CTargetWork::Tidy() {
  // The lists are incomplete in this case, so undoing by list would leave stale bits. The full
  // clear costs time in proportion to the buffers, not to the target.
  if (m_bUntidy) {
    std::fill(m_sumBits.begin(), m_sumBits.end(), 0);
    std::fill(m_coverage.begin(), m_coverage.end(), 0);
    std::fill(m_seen.begin(), m_seen.end(), 0);
    m_bUntidy = false;
  } else {
    for (std::uint32_t nSum : m_targetSums) ClearBit(m_sumBits.data(), nSum);
    for (const auto& [nFirst, nEnd] : m_marked) ClearBits(m_coverage.data(), nFirst, nEnd);
    // The content number is in the upper half: an entry of 5 << 32 | 9 clears bit 5, and window 9
    // plays no part.
    for (std::uint64_t nFound : m_found)
      ClearBit(m_seen.data(), static_cast<std::uint32_t>(nFound >> 32));
  }
  // The lists may be emptied only now, after the loops above have used them to find the bits.
  m_targetSums.clear();
  m_marked.clear();
  m_found.clear();
  m_sharedStarts.clear();
  m_sourceSpans.clear();
  m_summary = MatchSummary{};
}

}  // namespace zentor
