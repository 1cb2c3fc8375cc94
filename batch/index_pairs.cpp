// Keeping the anchors of the files read, and sorting them into an index's
// pairs: one pass deals them into buckets by their high bits, then each
// bucket is sorted by its remaining bits, least significant digit first, and
// its repeats dropped.
#include "batch/index_pairs.h"

#include <algorithm>
#include <cstring>

namespace zentor {

namespace {

// Anchors per block: 4 MiB less room for the buffer's header, so that a
// block fills two large pages and touches no third.
constexpr std::size_t kBlockAnchors = ((std::size_t{4} << 20) - 256) / sizeof(std::uint32_t);
constexpr unsigned kDigitBits = 11;

// The bits of a bucket's number, 1 to 11: buckets of about 16 Ki pairs
// (128 KiB) while there are at most 2048 of them, few enough that dealing
// into all of them at once stays in the cache; larger buckets past that.
unsigned BucketBits(std::uint64_t nPairs) {
  unsigned nBits = 1;
  while (nBits < 11 && (nPairs >> (nBits + 14)) > 0) ++nBits;
  return nBits;
}

// Sorts the n values by their bits nLow to nHigh - 1, stable, with other
// (room for n values) as the second buffer.
void SortBits(std::uint64_t* values, std::uint64_t* other, std::size_t n, unsigned nLow,
              unsigned nHigh) {
  std::uint64_t* from = values;
  std::uint64_t* to = other;
  std::size_t counts[(std::size_t{1} << kDigitBits) + 1];
  for (unsigned nShift = nLow; nShift < nHigh; nShift += kDigitBits) {
    const unsigned nBits = std::min(kDigitBits, nHigh - nShift);
    const std::uint64_t nMask = (std::uint64_t{1} << nBits) - 1;
    std::fill(counts, counts + nMask + 2, std::size_t{0});
    for (std::size_t i = 0; i < n; ++i) ++counts[((from[i] >> nShift) & nMask) + 1];
    if (counts[((from[0] >> nShift) & nMask) + 1] == n) continue;  // one digit: nothing moves
    for (std::uint64_t d = 1; d <= nMask; ++d) counts[d] += counts[d - 1];
    for (std::size_t i = 0; i < n; ++i) to[counts[(from[i] >> nShift) & nMask]++] = from[i];
    std::swap(from, to);
  }
  if (from != values) std::memcpy(values, from, n * sizeof *values);
}

}  // namespace

void CIndexPairs::AddFile(std::uint32_t nFile, const std::vector<std::uint32_t>& anchors) {
  std::size_t i = 0;
  while (i < anchors.size()) {
    if (m_blocks.empty() || m_blocks.back()->size() == kBlockAnchors) {
      m_blocks.push_back(std::make_unique<Block>());
      m_blocks.back()->reserve(kBlockAnchors);
    }
    Block& block = *m_blocks.back();
    const std::size_t n = std::min(anchors.size() - i, kBlockAnchors - block.size());
    block.insert(block.end(), anchors.begin() + static_cast<long>(i),
                 anchors.begin() + static_cast<long>(i + n));
    i += n;
  }
  m_nAnchors += anchors.size();
  if (!anchors.empty()) m_runs.push_back({nFile, m_nAnchors});
}

void CIndexPairs::Sort(LargeVector<std::uint64_t>& pairs) {
  const std::uint64_t nTotal = m_nAnchors + m_extra.size();
  const unsigned nBucketBits = BucketBits(nTotal);
  const unsigned nPairShift = 64 - nBucketBits;
  const unsigned nAnchorShift = 32 - nBucketBits;
  std::vector<std::uint64_t> starts((std::size_t{1} << nBucketBits) + 1, 0);
  for (const std::unique_ptr<Block>& pBlock : m_blocks) {
    for (const std::uint32_t nAnchor : *pBlock) ++starts[(nAnchor >> nAnchorShift) + 1];
  }
  for (const std::uint64_t nPair : m_extra) ++starts[(nPair >> nPairShift) + 1];
  for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];

  pairs.clear();
  pairs.resize(nTotal);
  std::uint64_t* out = pairs.data();
  std::vector<std::uint64_t> next(starts.begin(), starts.end() - 1);
  // The anchors come in file order, so each bucket gets its pairs in file
  // order; each block is released once dealt.
  std::size_t nRun = 0;
  std::uint64_t nAt = 0;
  for (std::unique_ptr<Block>& pBlock : m_blocks) {
    for (const std::uint32_t nAnchor : *pBlock) {
      while (m_runs[nRun].nEnd == nAt) ++nRun;
      out[next[nAnchor >> nAnchorShift]++] =
          (static_cast<std::uint64_t>(nAnchor) << 32) | m_runs[nRun].nFile;
      ++nAt;
    }
    pBlock.reset();
  }
  for (const std::uint64_t nPair : m_extra) out[next[nPair >> nPairShift]++] = nPair;
  // Pairs from elsewhere mix with the files' order: then the file numbers
  // are sorted too.
  const unsigned nLowBit = m_extra.empty() ? 32 : 0;
  m_blocks.clear();
  m_runs.clear();
  m_nAnchors = 0;
  LargeVector<std::uint64_t>().swap(m_extra);

  std::uint64_t nLargest = 0;
  for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
    nLargest = std::max(nLargest, starts[b + 1] - starts[b]);
  }
  std::vector<std::uint64_t> other(nLargest);
  std::uint64_t nKept = 0;
  for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
    const std::uint64_t nFrom = starts[b];
    const std::uint64_t nTo = starts[b + 1];
    if (nTo == nFrom) continue;
    SortBits(out + nFrom, other.data(), nTo - nFrom, nLowBit, nPairShift);
    // Equal pairs are neighbours now, and never in two buckets.
    for (std::uint64_t i = nFrom; i < nTo; ++i) {
      if (nKept == 0 || out[i] != out[nKept - 1]) out[nKept++] = out[i];
    }
  }
  pairs.resize(nKept);
}

}  // namespace zentor
