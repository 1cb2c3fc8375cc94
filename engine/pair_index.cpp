// Building the ordered index and finding each file's pairs: the candidates
// from the key groups, the byte check of each class pair, and the covered
// stretches of both files merged into their counts.
#include "engine/pair_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

namespace zentor {

namespace {

// How many bytes, from the first on, p and q have in common, up to nMax.
std::uint32_t CommonForward(const std::uint8_t* p, const std::uint8_t* q, std::uint32_t nMax) {
  std::uint32_t i = 0;
  for (; i + 8 <= nMax; i += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, p + i, 8);
    std::memcpy(&y, q + i, 8);
    if (x != y) {
      const std::uint64_t d = x ^ y;
      const int nBits =
          std::endian::native == std::endian::little ? std::countr_zero(d) : std::countl_zero(d);
      return i + static_cast<std::uint32_t>(nBits) / 8;
    }
  }
  while (i < nMax && p[i] == q[i]) ++i;
  return i;
}

// How many bytes just before pEnd and qEnd, going back, they have in common,
// up to nMax.
std::uint32_t CommonBackward(const std::uint8_t* pEnd, const std::uint8_t* qEnd,
                             std::uint32_t nMax) {
  std::uint32_t i = 0;
  for (; i + 8 <= nMax; i += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, pEnd - i - 8, 8);
    std::memcpy(&y, qEnd - i - 8, 8);
    if (x != y) {
      const std::uint64_t d = x ^ y;
      const int nBits =
          std::endian::native == std::endian::little ? std::countl_zero(d) : std::countr_zero(d);
      return i + static_cast<std::uint32_t>(nBits) / 8;
    }
  }
  while (i < nMax &&
         pEnd[-1 - static_cast<std::ptrdiff_t>(i)] == qEnd[-1 - static_cast<std::ptrdiff_t>(i)]) {
    ++i;
  }
  return i;
}

// Sorts stretches by their first byte: a few at once, many by their digits
// of 11 bits from the lowest, as many digits as the largest first byte has.
void SortStretches(std::vector<CoveredStretch>& stretches, std::vector<CoveredStretch>& scratch) {
  const auto byBegin = [](const CoveredStretch& x, const CoveredStretch& y) {
    return x.nBegin < y.nBegin;
  };
  // Followed matches come by ascending anchor, so often already in order.
  if (std::is_sorted(stretches.begin(), stretches.end(), byBegin)) return;
  if (stretches.size() < 256) {
    std::sort(stretches.begin(), stretches.end(), byBegin);
    return;
  }
  constexpr std::uint32_t kDigitBits = 11, kDigits = 1u << kDigitBits;
  std::uint32_t nLargest = 0;
  for (const CoveredStretch& s : stretches) nLargest = std::max(nLargest, s.nBegin);
  scratch.resize(stretches.size());
  std::uint32_t anCount[kDigits];
  for (std::uint32_t nShift = 0; nShift < 32 && (nLargest >> nShift) != 0; nShift += kDigitBits) {
    std::fill(anCount, anCount + kDigits, 0u);
    for (const CoveredStretch& s : stretches) ++anCount[(s.nBegin >> nShift) & (kDigits - 1)];
    std::uint32_t nSum = 0;
    for (std::uint32_t& nCount : anCount) {
      const std::uint32_t nHere = nCount;
      nCount = nSum;
      nSum += nHere;
    }
    for (const CoveredStretch& s : stretches) {
      scratch[anCount[(s.nBegin >> nShift) & (kDigits - 1)]++] = s;
    }
    stretches.swap(scratch);
  }
}

// Sorts and merges a set of stretches (touching ones become one); gives the
// bytes they cover.
std::uint32_t MergeStretches(std::vector<CoveredStretch>& stretches,
                             std::vector<CoveredStretch>& scratch) {
  SortStretches(stretches, scratch);
  std::size_t nMerged = 0;
  for (const CoveredStretch& s : stretches) {
    if (nMerged > 0 && s.nBegin <= stretches[nMerged - 1].nEnd) {
      stretches[nMerged - 1].nEnd = std::max(stretches[nMerged - 1].nEnd, s.nEnd);
    } else {
      stretches[nMerged++] = s;
    }
  }
  stretches.resize(nMerged);
  std::uint64_t nCovered = 0;
  for (const CoveredStretch& s : stretches) nCovered += s.nEnd - s.nBegin;
  return static_cast<std::uint32_t>(nCovered);
}

}  // namespace

bool CPairIndex::AddFile(std::uint32_t nFile, FileAnchors anchors) {
  try {
    m_added.push_back({nFile, std::move(anchors)});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

namespace {

// Runs first on a second thread and second on this one, then waits; both on
// this one when no thread can be had.
template <class First, class Second>
void OnTwoThreads(const First& first, const Second& second) {
  std::thread other;
  try {
    other = std::thread(first);
  } catch (const std::system_error&) {
    first();
  }
  second();
  if (other.joinable()) other.join();
}

}  // namespace

// Puts the added classes in order of key, file and anchor: counted by the top
// bits of their keys, each file's classes put in place by those bits (and
// dropped as soon as they are), then each bucket sorted, in the cache. This
// takes one array of entries, not two, and reads and writes memory in few
// streams. The files' classes are split in two halves, and the buckets too,
// one for each of two threads.
bool CPairIndex::Finish(std::uint32_t nFiles) {
  try {
    std::size_t nEntries = 0, nChains = 0;
    std::vector<std::size_t> anChainBase;
    anChainBase.reserve(m_added.size());
    for (const Added& added : m_added) {
      anChainBase.push_back(nChains);
      nEntries += added.anchors.classes.size();
      nChains += added.anchors.chains.size();
    }
    if (nEntries >= kSingle || nChains >= kSingle) return false;
    // The halves of the added classes: [0, nHalf) and [nHalf, end).
    std::size_t nHalf = 0;
    for (std::size_t nSeen = 0; nHalf < m_added.size() && 2 * nSeen < nEntries; ++nHalf) {
      nSeen += m_added[nHalf].anchors.classes.size();
    }
    std::uint32_t nBits = 4;
    while (nBits < 22 && (std::size_t{1} << (nBits + 8)) < nEntries) ++nBits;
    const std::uint32_t nShift = 64 - nBits;
    const std::size_t nBuckets = std::size_t{1} << nBits;
    std::vector<std::uint32_t> anFirst(nBuckets, 0), anSecond(nBuckets, 0);
    const auto count = [this, nShift](std::size_t nFrom, std::size_t nTo,
                                      std::vector<std::uint32_t>& anCount) {
      for (std::size_t i = nFrom; i < nTo; ++i) {
        for (const AnchorClass& c : m_added[i].anchors.classes) ++anCount[c.nKey >> nShift];
      }
    };
    OnTwoThreads([&] { count(nHalf, m_added.size(), anSecond); },
                 [&] { count(0, nHalf, anFirst); });
    // Bucket b holds the first half's classes from anFirst[b] on, then the
    // second half's from anSecond[b] on; it ends where bucket b + 1 starts.
    std::vector<std::uint32_t> anBucket(nBuckets + 1, 0);
    for (std::size_t b = 0; b < nBuckets; ++b) {
      const std::uint32_t nStart = anBucket[b];
      anBucket[b + 1] = nStart + anFirst[b] + anSecond[b];
      anSecond[b] = nStart + anFirst[b];
      anFirst[b] = nStart;
    }
    m_entries.resize(nEntries);
    m_chains.resize(nChains);
    const auto place = [this, nShift, &anChainBase](std::size_t nFrom, std::size_t nTo,
                                                    std::vector<std::uint32_t>& anNext) {
      for (std::size_t i = nFrom; i < nTo; ++i) {
        Added& added = m_added[i];
        const std::size_t nChainBase = anChainBase[i];
        std::copy(added.anchors.chains.begin(), added.anchors.chains.end(),
                  m_chains.begin() + static_cast<std::ptrdiff_t>(nChainBase));
        for (const AnchorClass& c : added.anchors.classes) {
          const std::uint32_t nChainsAt =
              c.nChains == kSingle ? kSingle : static_cast<std::uint32_t>(c.nChains + nChainBase);
          m_entries[anNext[c.nKey >> nShift]++] = {c.nKey, added.nFile, c.nAnchor,
                                                   c.nLow, c.nHigh,     nChainsAt};
        }
        added.anchors = FileAnchors();
      }
    };
    OnTwoThreads([&] { place(nHalf, m_added.size(), anSecond); },
                 [&] { place(0, nHalf, anFirst); });
    std::vector<Added>().swap(m_added);
    const auto byKey = [](const Entry& x, const Entry& y) {
      if (x.nKey != y.nKey) return x.nKey < y.nKey;
      if (x.nFile != y.nFile) return x.nFile < y.nFile;
      return x.nAnchor < y.nAnchor;
    };
    const auto sortBuckets = [this, &anBucket, &byKey](std::size_t nFrom, std::size_t nTo) {
      for (std::size_t b = nFrom; b < nTo; ++b) {
        std::sort(m_entries.begin() + anBucket[b], m_entries.begin() + anBucket[b + 1], byKey);
      }
    };
    const std::size_t nMiddle = static_cast<std::size_t>(
        std::lower_bound(anBucket.begin(), anBucket.end(), nEntries / 2) - anBucket.begin());
    OnTwoThreads([&] { sortBuckets(nMiddle, nBuckets); }, [&] { sortBuckets(0, nMiddle); });
    m_anFileStart.assign(std::size_t{nFiles} + 1, 0);
    for (const Entry& e : m_entries) ++m_anFileStart[e.nFile + 1];
    for (std::uint32_t i = 0; i < nFiles; ++i) m_anFileStart[i + 1] += m_anFileStart[i];
    m_anPositions.resize(m_entries.size());
    std::vector<std::uint32_t> anNext(m_anFileStart.begin(), m_anFileStart.end() - 1);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      m_anPositions[anNext[m_entries[i].nFile]++] = static_cast<std::uint32_t>(i);
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The entries of nFile that have partners (entries of later files, or of
// files across the sets, under the same key), by ascending anchor.
void CPairIndex::CollectStarts(std::uint32_t nFile, PairWork& work) const {
  work.starts.clear();
  const std::uint32_t nBegin = m_anFileStart[nFile], nEnd = m_anFileStart[nFile + 1];
  const std::size_t nEntries = m_entries.size();
  // The file's entries lie apart in the index: each is fetched ahead.
  constexpr std::uint32_t kAhead = 16;
  for (std::uint32_t k = nBegin; k < nEnd && k < nBegin + kAhead; ++k) {
    __builtin_prefetch(&m_entries[m_anPositions[k]]);
  }
  for (std::uint32_t k = nBegin; k < nEnd;) {
    if (k + kAhead < nEnd) __builtin_prefetch(&m_entries[m_anPositions[k + kAhead]]);
    const std::uint32_t nFirst = m_anPositions[k];
    const std::uint64_t nKey = m_entries[nFirst].nKey;
    std::uint32_t nRunEnd = nFirst;
    while (nRunEnd < nEntries && m_entries[nRunEnd].nKey == nKey &&
           m_entries[nRunEnd].nFile == nFile) {
      ++nRunEnd;
    }
    if (nRunEnd < nEntries && m_entries[nRunEnd].nKey == nKey) {
      for (std::uint32_t i = nFirst; i < nRunEnd; ++i) {
        const Entry& x = m_entries[i];
        work.starts.push_back({x.nAnchor, x.nChains, nRunEnd, x.nLow, x.nHigh});
      }
    }
    k += nRunEnd - nFirst;
  }
  std::sort(
      work.starts.begin(), work.starts.end(),
      [](const PairWork::Start& x, const PairWork::Start& y) { return x.nAnchor < y.nAnchor; });
}

// The stretches covered by the windows anchor - r, r from nLow to nHigh, at
// every anchor of the entry's class.
void CPairIndex::AddStretches(std::uint32_t nAnchor, std::uint32_t nChains, std::uint32_t nLow,
                              std::uint32_t nHigh, std::vector<CoveredStretch>& stretches) const {
  if (nChains == kSingle) {
    stretches.push_back({nAnchor - nHigh, nAnchor - nLow + m_nWindow});
    return;
  }
  const std::uint32_t nCount = m_chains[nChains].nFirst;
  for (std::uint32_t c = 1; c <= nCount; ++c) {
    const AnchorChain& chain = m_chains[nChains + c];
    stretches.push_back({chain.nFirst - nHigh, chain.nLast - nLow + m_nWindow});
  }
}

// Adds a stretch of A and one of B to the partner's, noting the partner the
// first time. False without memory.
bool CPairIndex::CoverStretch(std::uint32_t nFileB, CoveredStretch inA, CoveredStretch inB,
                              PairWork& work) const {
  PairWork::Partner& partner = work.partners[nFileB];
  try {
    if (partner.stretchesA.empty()) work.anFound.push_back(nFileB);
    partner.stretchesA.push_back(inA);
    partner.stretchesB.push_back(inB);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

namespace {

// The slot of diagonal nDiagonal among a partner's matches.
PairWork::Partner::Match& MatchSlot(PairWork::Partner& partner, std::int64_t nDiagonal) {
  const std::uint64_t nMixed = static_cast<std::uint64_t>(nDiagonal) * 0x9E3779B97F4A7C15ull;
  return partner.aMatches[nMixed >> 61];
}

// Whether anchor nA of A lies inside a match already followed with the
// partner file nFileB on the diagonal of nA and nB. A class pair found so is
// passed over before it enters the ring: the class pairs ahead of it in the
// ring come no later in A, so none of them can follow a new match on that
// diagonal that would change the answer.
bool InFollowedMatch(PairWork& work, std::uint32_t nA, std::uint32_t nB, std::uint32_t nFileB) {
  const std::int64_t nDiagonal = std::int64_t{nA} - std::int64_t{nB};
  const PairWork::Partner::Match& match = MatchSlot(work.partners[nFileB], nDiagonal);
  return match.nGeneration == work.nGeneration && match.nDiagonal == nDiagonal && nA < match.nEnd;
}

}  // namespace

// The whole exact match around the anchors of two classes that occur once
// each, added to both files' stretches when it holds a window; passed over
// when a match already followed on the same diagonal holds the anchor, since
// every window around the anchor that both files hold lies inside that match.
bool CPairIndex::FollowMatch(std::uint32_t nA, const Entry& partner, const FileView& a,
                             const FileView& b, PairWork& work) const {
  const std::uint32_t nB = partner.nAnchor;
  if (InFollowedMatch(work, nA, nB, partner.nFile)) return true;
  const std::uint32_t nAfter =
      CommonForward(a.pBytes + nA, b.pBytes + nB, std::min(a.nLength - nA, b.nLength - nB));
  if (nAfter == 0) return true;
  const std::int64_t nDiagonal = std::int64_t{nA} - std::int64_t{nB};
  MatchSlot(work.partners[partner.nFile], nDiagonal) = {nDiagonal, nA + nAfter, work.nGeneration};
  const std::uint32_t nBefore = CommonBackward(a.pBytes + nA, b.pBytes + nB, std::min(nA, nB));
  if (nBefore + nAfter < m_nWindow) return true;
  return CoverStretch(partner.nFile, {nA - nBefore, nA + nAfter}, {nB - nBefore, nB + nAfter},
                      work);
}

// One class pair whose ranges of r meet in nLow to nHigh. Classes that occur
// once each are followed to their whole match; for the others, the range of
// r where the windows around the two anchors are equal, found by comparing
// the bytes before and after the anchors, marks the stretches of every
// occurrence. False without memory.
bool CPairIndex::CheckClassPair(const PairWork::Start& start, const Entry& partner,
                                std::uint32_t nLow, std::uint32_t nHigh, const FileView& a,
                                const FileView& b, PairWork& work) const {
  if (start.nChains == kSingle && partner.nChains == kSingle) {
    return FollowMatch(start.nAnchor, partner, a, b, work);
  }
  const std::uint32_t n = m_nWindow;
  const std::uint32_t nAfter =
      CommonForward(a.pBytes + start.nAnchor, b.pBytes + partner.nAnchor, n - nLow);
  if (nAfter < n - nHigh) return true;
  const std::uint32_t nBefore =
      CommonBackward(a.pBytes + start.nAnchor, b.pBytes + partner.nAnchor, nHigh);
  const std::uint32_t nFrom = std::max(nLow, n - nAfter), nTo = std::min(nHigh, nBefore);
  if (nFrom > nTo) return true;
  PairWork::Partner& found = work.partners[partner.nFile];
  try {
    if (found.stretchesA.empty()) work.anFound.push_back(partner.nFile);
    AddStretches(start.nAnchor, start.nChains, nFrom, nTo, found.stretchesA);
    AddStretches(partner.nAnchor, partner.nChains, nFrom, nTo, found.stretchesB);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The pairs found, by ascending partner: each partner's stretches merged and
// counted, then emptied for the next file (their room given back when large).
bool CPairIndex::HandOn(std::uint32_t nFile, PairWork& work, std::vector<PairShares>& pairs,
                        std::vector<CoveredStretch>* pStretches) const {
  constexpr std::size_t kKeptRoom = std::size_t{1} << 16;
  std::sort(work.anFound.begin(), work.anFound.end());
  bool bDone = true;
  for (const std::uint32_t nFileB : work.anFound) {
    PairWork::Partner& partner = work.partners[nFileB];
    if (bDone) {
      try {
        PairShares pair;
        pair.nFileA = nFile;
        pair.nFileB = nFileB;
        pair.nCoveredA = MergeStretches(partner.stretchesA, work.scratch);
        pair.nCoveredB = MergeStretches(partner.stretchesB, work.scratch);
        pair.nStretchesA = static_cast<std::uint32_t>(partner.stretchesA.size());
        pair.nStretchesB = static_cast<std::uint32_t>(partner.stretchesB.size());
        pairs.push_back(pair);
        if (pStretches != nullptr) {
          pStretches->insert(pStretches->end(), partner.stretchesA.begin(),
                             partner.stretchesA.end());
          pStretches->insert(pStretches->end(), partner.stretchesB.begin(),
                             partner.stretchesB.end());
        }
      } catch (const std::bad_alloc&) {
        bDone = false;
      }
    }
    partner.stretchesA.clear();
    partner.stretchesB.clear();
    if (partner.stretchesA.capacity() > kKeptRoom) partner.stretchesA.shrink_to_fit();
    if (partner.stretchesB.capacity() > kKeptRoom) partner.stretchesB.shrink_to_fit();
  }
  work.anFound.clear();
  if (work.scratch.capacity() > kKeptRoom) std::vector<CoveredStretch>().swap(work.scratch);
  return bDone;
}

// Walks nFile's entries with partners by ascending anchor and checks each
// class pair with a later file (across the sets, when they are kept apart)
// as it comes, straight from the key's run of entries: nothing is collected
// per pair first. A partner's class pairs are thus taken by ascending anchor
// in A, so a match followed on a diagonal holds every later anchor on it
// that it covers.
bool CPairIndex::PairsOf(std::uint32_t nFile, const std::vector<FileView>& files,
                         const CRequestFlags* pFlags, PairWork& work,
                         std::vector<PairShares>& pairs,
                         std::vector<CoveredStretch>* pStretches) const {
  pairs.clear();
  if (pStretches != nullptr) pStretches->clear();
  if (nFile + 1 >= m_anFileStart.size()) return true;
  const std::size_t nFiles = m_anFileStart.size() - 1;
  try {
    CollectStarts(nFile, work);
    if (work.partners.size() < nFiles) work.partners.resize(nFiles);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (const std::uint32_t nFileB : work.anFound) {
    work.partners[nFileB].stretchesA.clear();
    work.partners[nFileB].stretchesB.clear();
  }
  work.anFound.clear();
  if (++work.nGeneration == 0) {
    for (PairWork::Partner& partner : work.partners) {
      for (PairWork::Partner::Match& match : partner.aMatches) match.nGeneration = 0;
    }
    work.nGeneration = 1;
  }
  const FileView& a = files[nFile];
  const std::size_t nEntries = m_entries.size();
  // The class pairs pass through a ring, checked kRing - 1 pairs after their
  // reads were fetched; the ring keeps their order.
  constexpr std::size_t kAhead = 8, kRing = 16;
  PairWork::Pending ring[kRing];
  std::size_t nIn = 0, nOut = 0;
  const auto check = [&](const PairWork::Pending& pending) {
    const Entry& y = m_entries[pending.nEntry];
    return CheckClassPair(work.starts[pending.nStart], y, pending.nLow, pending.nHigh, a,
                          files[y.nFile], work);
  };
  std::size_t nSinceCheck = 0;
  bool bDone = true;
  for (std::size_t i = 0; i < work.starts.size() && bDone; ++i) {
    if (i + kAhead < work.starts.size()) {
      __builtin_prefetch(&m_entries[work.starts[i + kAhead].nPartners]);
    }
    const PairWork::Start& start = work.starts[i];
    __builtin_prefetch(a.pBytes + start.nAnchor);
    const std::uint64_t nKey = m_entries[start.nPartners].nKey;
    std::size_t j = start.nPartners;
    for (; j < nEntries && m_entries[j].nKey == nKey; ++j) {
      const Entry& y = m_entries[j];
      if (!Partners(nFile, y.nFile)) continue;
      const std::uint16_t nLow = std::max(start.nLow, y.nLow),
                          nHigh = std::min(start.nHigh, y.nHigh);
      if (nLow > nHigh) continue;
      if (start.nChains == kSingle && y.nChains == kSingle &&
          InFollowedMatch(work, start.nAnchor, y.nAnchor, y.nFile)) {
        continue;
      }
      if (nIn - nOut == kRing && !check(ring[nOut++ % kRing])) {
        bDone = false;
        break;
      }
      __builtin_prefetch(files[y.nFile].pBytes + y.nAnchor);
      if (y.nChains != kSingle) {
        __builtin_prefetch(&m_chains[y.nChains]);
      }
      ring[nIn++ % kRing] = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), nLow,
                             nHigh};
    }
    nSinceCheck += j - start.nPartners + 1;
    if (nSinceCheck >= 4096) {
      nSinceCheck = 0;
      if (StopRequested(pFlags)) bDone = false;
    }
  }
  while (bDone && nOut < nIn) bDone = check(ring[nOut++ % kRing]);
  // Partial work is left for the next call to empty.
  if (!bDone) return false;
  return HandOn(nFile, work, pairs, pStretches);
}

}  // namespace zentor
