// Sizing the comparison buffers.
#include "engine/target_work.h"

#include <new>

#include "engine/prepared_source.h"

namespace zentor {

bool CTargetWork::Fit(const CPreparedSource& source) {
  try {
    const std::size_t nSumWords = (std::size_t{source.Window()} * 255 + 1 + 63) / 64;
    if (m_sumBits.size() < nSumWords) m_sumBits.resize(nSumWords);
    if (m_matches.size() < source.Count()) m_matches.resize(source.Count());
    const std::size_t nCoverageWords = (std::size_t{source.Length()} + 1 + 63) / 64;
    if (m_coverage.size() < nCoverageWords) m_coverage.resize(nCoverageWords);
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

}  // namespace zentor
