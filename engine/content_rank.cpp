// Prefix doubling over windows: ranks of windows of length h give the ranks of
// windows of length 2h as ranks of the pairs (rank[i], rank[i + h]); the last
// step pairs two overlapping windows of length h to reach exactly n bytes.
#include "engine/content_rank.h"

#include <new>
#include <utility>

namespace {

class WindowRanker {
 public:
  // Ranks of the windows of one byte: the bytes themselves.
  WindowRanker(const std::uint8_t* pBytes, std::uint32_t nLength) {
    m_rank.assign(pBytes, pBytes + nLength);
    m_nDistinct = 256;
  }

  // Replaces the ranks by those of windows of four bytes at offsets [0, nCount),
  // sorting their big-endian values with two 16-bit radix passes.
  void StartFromFourBytes(const std::uint8_t* pBytes, std::uint32_t nCount) {
    std::vector<std::uint32_t> keys(nCount);
    for (std::uint32_t i = 0; i < nCount; ++i) {
      keys[i] = std::uint32_t{pBytes[i]} << 24 | std::uint32_t{pBytes[i + 1]} << 16 |
                std::uint32_t{pBytes[i + 2]} << 8 | pBytes[i + 3];
    }
    m_order.resize(nCount);
    m_scratch.resize(nCount);
    RadixPass(keys, 0, nullptr, m_scratch.data());
    RadixPass(keys, 16, m_scratch.data(), m_order.data());
    std::uint32_t nRank = 0;
    m_rank.resize(nCount);
    m_rank[m_order[0]] = 0;
    for (std::uint32_t k = 1; k < nCount; ++k) {
      if (keys[m_order[k]] != keys[m_order[k - 1]]) ++nRank;
      m_rank[m_order[k]] = nRank;
    }
    m_nDistinct = nRank + 1;
  }

  // Replaces the ranks of windows of length h at offsets [0, nCount) by the
  // ranks of the pairs (rank[i], rank[i + nShift]). True when all are distinct.
  bool Combine(std::uint32_t nShift, std::uint32_t nCount) {
    m_order.resize(nCount);
    m_scratch.resize(nCount);
    CountingSort(nShift, nCount, nullptr, m_scratch.data());
    CountingSort(0, nCount, m_scratch.data(), m_order.data());
    AssignPairRanks(nShift, nCount);
    return m_nDistinct == nCount;
  }

  std::vector<std::uint32_t>& Ranks() { return m_rank; }

  // Offsets in (rank, offset) order as the last sort left them, for the first
  // nCount offsets; sorts them now when no pass has run yet.
  void TakeOrder(std::uint32_t nCount, std::vector<std::uint32_t>& order) {
    if (m_order.empty()) {
      m_order.resize(m_rank.size());
      CountingSort(0, static_cast<std::uint32_t>(m_rank.size()), nullptr, m_order.data());
    }
    order.clear();
    order.reserve(nCount);
    for (std::uint32_t offset : m_order) {
      if (offset < nCount) order.push_back(offset);
    }
  }

 private:
  void RadixPass(const std::vector<std::uint32_t>& keys, unsigned nShift,
                 const std::uint32_t* pInput, std::uint32_t* pOutput) {
    const auto nCount = static_cast<std::uint32_t>(keys.size());
    m_count.assign(65536 + 1, 0);
    for (std::uint32_t i = 0; i < nCount; ++i) ++m_count[((keys[i] >> nShift) & 0xFFFF) + 1];
    for (std::uint32_t r = 1; r <= 65536; ++r) m_count[r] += m_count[r - 1];
    for (std::uint32_t k = 0; k < nCount; ++k) {
      const std::uint32_t i = pInput ? pInput[k] : k;
      pOutput[m_count[(keys[i] >> nShift) & 0xFFFF]++] = i;
    }
  }

  // Stable counting sort of the offsets in pInput (or 0..nCount-1 when null)
  // by rank[offset + nShift], into pOutput.
  void CountingSort(std::uint32_t nShift, std::uint32_t nCount, const std::uint32_t* pInput,
                    std::uint32_t* pOutput) {
    m_count.assign(std::size_t{m_nDistinct} + 1, 0);
    for (std::uint32_t i = 0; i < nCount; ++i) ++m_count[m_rank[i + nShift] + 1];
    for (std::uint32_t r = 1; r <= m_nDistinct; ++r) m_count[r] += m_count[r - 1];
    for (std::uint32_t k = 0; k < nCount; ++k) {
      const std::uint32_t i = pInput ? pInput[k] : k;
      pOutput[m_count[m_rank[i + nShift]]++] = i;
    }
  }

  void AssignPairRanks(std::uint32_t nShift, std::uint32_t nCount) {
    std::uint32_t* pNew = m_scratch.data();  // free again once m_order is built
    std::uint32_t nRank = 0;
    pNew[m_order[0]] = 0;
    for (std::uint32_t k = 1; k < nCount; ++k) {
      const std::uint32_t a = m_order[k - 1];
      const std::uint32_t b = m_order[k];
      if (m_rank[a] != m_rank[b] || m_rank[a + nShift] != m_rank[b + nShift]) ++nRank;
      pNew[b] = nRank;
    }
    m_nDistinct = nRank + 1;
    m_rank.swap(m_scratch);
    m_rank.resize(nCount);
  }

  std::vector<std::uint32_t> m_rank;
  std::vector<std::uint32_t> m_order;
  std::vector<std::uint32_t> m_scratch;
  std::vector<std::uint32_t> m_count;
  std::uint32_t m_nDistinct = 0;
};

void RankAllLengths(WindowRanker& ranker, const std::uint8_t* pBytes, std::uint32_t nLength,
                    std::uint32_t nWindow) {
  std::uint32_t h = 1;
  if (nWindow >= 4) {
    ranker.StartFromFourBytes(pBytes, nLength - 3);
    h = 4;
  }
  while (2 * h <= nWindow) {
    const bool bDistinct = ranker.Combine(h, nLength - 2 * h + 1);
    h *= 2;
    // Windows whose first h bytes already differ are ordered by those bytes.
    if (bDistinct) return;
  }
  if (h < nWindow) ranker.Combine(nWindow - h, nLength - nWindow + 1);
}

}  // namespace

bool RankWindows(const std::uint8_t* pBytes, std::uint32_t nLength, std::uint32_t nWindow,
                 std::vector<std::uint32_t>& ranks, std::vector<std::uint32_t>& order) {
  try {
    WindowRanker ranker(pBytes, nLength);
    RankAllLengths(ranker, pBytes, nLength, nWindow);
    ranker.TakeOrder(nLength - nWindow, order);
    ranks = std::move(ranker.Ranks());
    ranks.resize(nLength - nWindow);
    return true;
  } catch (const std::bad_alloc&) {
    ranks.clear();
    order.clear();
    return false;
  }
}
