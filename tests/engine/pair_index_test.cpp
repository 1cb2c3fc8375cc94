// The index of many files against the plain all-pairs computation: on random
// small folders over few byte values, with stretches of exactly n bytes
// planted from one file into another, runs, repeated blocks and identical
// files, every pair that shares a window is found, with the covered bytes of
// the set of windows, and no other pair is listed.
//
// A fixed set of folders runs every time; ZENTOR_PAIRS_ROUNDS=N runs N more
// (seeded from their number, so a failure can be repeated).
#include "engine/pair_index.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/reference/plain_shares.h"
#include "engine/window_anchors.h"
#include "engine/window_shares.h"

using namespace zentor;

namespace {

using Bytes = std::vector<std::uint8_t>;
using PairKey = std::pair<std::uint32_t, std::uint32_t>;
using Covered = std::pair<std::uint32_t, std::uint32_t>;

// Every pair with its covered bytes, from the index. With nPartStarts, each
// file is anchored and added in parts of that many window starts (the last
// part runs past the last window), as the run does with large files; one
// room serves every file.
std::map<PairKey, Covered> IndexPairs(const std::vector<Bytes>& files, std::uint32_t n,
                                      std::uint32_t nPartStarts = 0) {
  CPairIndex index(n);
  std::vector<FileView> views;
  AnchorRoom room;
  for (std::uint32_t f = 0; f < files.size(); ++f) {
    const auto nLength = static_cast<std::uint32_t>(files[f].size());
    if (nPartStarts == 0) {
      FileAnchors anchors;
      EXPECT_TRUE(ComputeFileAnchors(files[f].data(), nLength, n, anchors, &room));
      EXPECT_TRUE(index.AddFile(f, anchors));
    } else {
      for (std::uint32_t nFirst = 0; nFirst < nLength + nPartStarts; nFirst += nPartStarts) {
        FileAnchors anchors;
        EXPECT_TRUE(ComputeWindowAnchors(files[f].data(), nLength, n, nFirst, nFirst + nPartStarts,
                                         anchors, &room));
        EXPECT_TRUE(index.AddFile(f, anchors));
      }
    }
    views.push_back({files[f].data(), nLength});
  }
  EXPECT_TRUE(index.Finish(static_cast<std::uint32_t>(files.size())));
  std::map<PairKey, Covered> pairs;
  PairWork work;
  std::vector<PairShares> found;
  std::vector<CoveredStretch> stretches;
  for (std::uint32_t a = 0; a < files.size(); ++a) {
    EXPECT_TRUE(index.PairsOf(a, views, nullptr, work, found, &stretches));
    std::uint32_t nPrevious = a;
    std::size_t nStretch = 0;
    // Each file's stretches of a pair: in order, apart, and as long as its
    // covered bytes.
    const auto checkStretches = [&](std::uint32_t nCount, std::uint32_t nCovered) {
      std::uint64_t nSum = 0;
      for (std::uint32_t k = 0; k < nCount; ++k, ++nStretch) {
        const CoveredStretch& s = stretches.at(nStretch);
        EXPECT_LT(s.nBegin, s.nEnd);
        if (k > 0) {
          EXPECT_LT(stretches[nStretch - 1].nEnd, s.nBegin);
        }
        nSum += s.nEnd - s.nBegin;
      }
      EXPECT_EQ(nSum, nCovered);
    };
    for (const PairShares& p : found) {
      checkStretches(p.nStretchesA, p.nCoveredA);
      checkStretches(p.nStretchesB, p.nCoveredB);
      EXPECT_EQ(p.nFileA, a);
      EXPECT_GT(p.nFileB, nPrevious) << "pairs come once each, by ascending partner";
      nPrevious = p.nFileB;
      pairs[{p.nFileA, p.nFileB}] = {p.nCoveredA, p.nCoveredB};
    }
    EXPECT_EQ(nStretch, stretches.size());
  }
  return pairs;
}

// Every pair that shares a window, by the set of windows.
std::map<PairKey, Covered> PlainPairs(const std::vector<Bytes>& files, std::uint32_t n) {
  std::map<PairKey, Covered> pairs;
  for (std::uint32_t a = 0; a < files.size(); ++a) {
    for (std::uint32_t b = a + 1; b < files.size(); ++b) {
      const std::uint32_t nA = reference::CoveredBytes(files[a], files[b], n);
      if (nA > 0) pairs[{a, b}] = {nA, reference::CoveredBytes(files[b], files[a], n)};
    }
  }
  return pairs;
}

class CFolderMaker {
 public:
  explicit CFolderMaker(std::uint32_t nSeed) : m_rng(nSeed) {}

  std::uint32_t Pick(std::size_t nBound) { return static_cast<std::uint32_t>(m_rng() % nBound); }

  // A folder of 2 to 10 files for windows of n bytes.
  std::vector<Bytes> Folder(std::uint32_t n) {
    const std::uint32_t nValues = std::vector<std::uint32_t>{1, 2, 3, 4, 256}[Pick(5)];
    std::vector<Bytes> files(2 + Pick(9));
    for (Bytes& file : files) file = Random(Pick(6 * n + 40), nValues);
    for (std::uint32_t k = Pick(4 * files.size()); k-- > 0;) Change(files, n);
    return files;
  }

 private:
  Bytes Random(std::size_t nLength, std::uint32_t nValues) {
    Bytes bytes(nLength);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(Pick(nValues) * (nValues < 256 ? 37 : 1));
    return bytes;
  }

  // One of: a stretch of exactly n bytes of one file planted into another; a
  // run of one byte; a short pattern repeated; a block repeated within the
  // file; a file replaced by a copy of another.
  void Change(std::vector<Bytes>& files, std::uint32_t n) {
    Bytes& to = files[Pick(files.size())];
    const Bytes& from = files[Pick(files.size())];
    switch (Pick(5)) {
      case 0:
        if (from.size() >= n && to.size() >= n) {
          const Bytes stretch(from.begin() + Pick(from.size() - n + 1), from.end());
          std::copy_n(stretch.begin(), n, to.begin() + Pick(to.size() - n + 1));
        }
        break;
      case 1:
        to.insert(to.begin() + Pick(to.size() + 1), Pick(3 * n + 1), std::uint8_t(Pick(2)));
        break;
      case 2: {
        const Bytes pattern = Random(1 + Pick(2 * n), 256);
        Bytes run;
        for (std::uint32_t r = 1 + Pick(3 * n); r-- > 0;)
          run.push_back(pattern[r % pattern.size()]);
        to.insert(to.begin() + Pick(to.size() + 1), run.begin(), run.end());
        break;
      }
      case 3:
        if (!to.empty()) {
          const std::size_t nFrom = Pick(to.size());
          const Bytes block(to.begin() + long(nFrom),
                            to.begin() + long(nFrom + Pick(to.size() - nFrom) + 1));
          for (std::uint32_t r = 1 + Pick(3); r-- > 0;)
            to.insert(to.end(), block.begin(), block.end());
        }
        break;
      default:
        to = from;
    }
  }

  std::mt19937 m_rng;
};

void CheckFolder(std::uint32_t nSeed) {
  CFolderMaker maker(nSeed);
  const std::uint32_t nWindows[] = {1, 2, 5, 16, 17, 24, 40};
  const std::uint32_t n = nWindows[maker.Pick(std::size(nWindows))];
  const std::vector<Bytes> files = maker.Folder(n);
  SCOPED_TRACE("seed " + std::to_string(nSeed) + ", n " + std::to_string(n) + ", " +
               std::to_string(files.size()) + " files");
  const auto expected = PlainPairs(files, n);
  // Whole files, and files in parts of 1 to 3 window starts or of n.
  const std::uint32_t nPart = std::vector<std::uint32_t>{0, 0, 1, 2, 3, n}[maker.Pick(6)];
  SCOPED_TRACE("parts of " + std::to_string(nPart) + " starts");
  const auto found = IndexPairs(files, n, nPart);
  for (const auto& [pair, covered] : expected) {
    const auto it = found.find(pair);
    if (it == found.end()) {
      ADD_FAILURE() << "pair " << pair.first << "-" << pair.second << " missed";
      continue;
    }
    EXPECT_EQ(it->second, covered) << "pair " << pair.first << "-" << pair.second;
  }
  for (const auto& [pair, covered] : found) {
    EXPECT_TRUE(expected.count(pair))
        << "pair " << pair.first << "-" << pair.second << " listed but shares nothing";
  }
}

TEST(PairIndex, EqualsThePlainAllPairsOnRandomFolders) {
  for (std::uint32_t nSeed = 1; nSeed <= 300; ++nSeed) CheckFolder(nSeed);
}

TEST(PairIndex, MoreRandomFoldersOnDemand) {
  const char* pszRounds = std::getenv("ZENTOR_PAIRS_ROUNDS");
  const long nRounds = pszRounds != nullptr ? std::strtol(pszRounds, nullptr, 10) : 0;
  if (nRounds <= 0) GTEST_SKIP() << "set ZENTOR_PAIRS_ROUNDS to run more folders";
  for (long r = 0; r < nRounds && !HasFailure(); ++r)
    CheckFolder(static_cast<std::uint32_t>(1000 + r));
}

// Every pair of files against the plain computation of the engine: the index
// lists exactly the pairs that share a window, with their covered bytes.
void ExpectPairwiseShares(const std::vector<Bytes>& files, std::uint32_t n,
                          std::uint32_t nPartStarts = 0) {
  SCOPED_TRACE("n " + std::to_string(n) + ", parts of " + std::to_string(nPartStarts));
  const auto found = IndexPairs(files, n, nPartStarts);
  for (std::uint32_t a = 0; a < files.size(); ++a) {
    for (std::uint32_t b = a + 1; b < files.size(); ++b) {
      WindowShares shares;
      ASSERT_TRUE(ComputeWindowShares(files[a].data(), std::uint32_t(files[a].size()),
                                      files[b].data(), std::uint32_t(files[b].size()), n, shares));
      const auto it = found.find({a, b});
      if (shares.nCoveredA == 0) {
        EXPECT_TRUE(it == found.end()) << a << "-" << b;
      } else if (it == found.end()) {
        ADD_FAILURE() << "pair " << a << "-" << b << " missed";
      } else {
        EXPECT_EQ(it->second, Covered(shares.nCoveredA, shares.nCoveredB)) << a << "-" << b;
      }
    }
  }
}

// Larger files with the windows the program uses: a text-like file, copies
// with edits, zero padding and a table of repeated records; the index agrees
// with the plain computation of the engine on every pair.
TEST(PairIndex, EqualsThePairwiseSharesOnLargerFiles) {
  std::mt19937 rng(7);
  Bytes base(20000);
  for (auto& b : base) b = static_cast<std::uint8_t>("etaoin shrdlu\n"[rng() % 14]);
  std::vector<Bytes> files;
  files.push_back(base);
  Bytes edited = base;
  for (int k = 0; k < 30; ++k) edited[rng() % edited.size()] = '#';
  files.push_back(edited);
  Bytes padded(base.begin(), base.begin() + 5000);
  padded.insert(padded.end(), 3000, 0);
  padded.insert(padded.end(), base.begin() + 12000, base.end());
  files.push_back(padded);
  Bytes records;
  for (std::uint32_t r = 0; r < 700; ++r) {
    const std::uint8_t record[24] = {1, 0, 0, 0, std::uint8_t(r & 3), 0, 0, 0, 7};
    records.insert(records.end(), record, record + 24);
  }
  files.push_back(records);
  Bytes mixed = records;
  mixed.insert(mixed.end(), 4000, 0);
  mixed.insert(mixed.end(), base.begin() + 3000, base.begin() + 3999);
  files.push_back(mixed);
  files.push_back(Bytes(10000, 0));
  files.push_back(Bytes());
  for (const std::uint32_t n : {64u, 1000u}) {
    ExpectPairwiseShares(files, n);
    // In parts, as the run anchors large files: groups, runs of zeros and
    // repeated records cut at the parts' ends.
    ExpectPairwiseShares(files, n, 997);
  }
}

// Long runs of short patterns (periods 2 to 8), each broken by one changed
// byte, and the same runs at another phase and cut short: windows inside a
// run repeat every period, and those across a break or a change of pattern
// do not.
TEST(PairIndex, EqualsThePairwiseSharesOnRunsOfShortPatterns) {
  Bytes runs;
  for (const std::uint32_t q : {2u, 3u, 5u, 8u}) {
    for (std::uint32_t i = 0; i < 2600; ++i) runs.push_back(std::uint8_t('a' + i % q));
    runs[runs.size() - 900] = '!';
  }
  std::vector<Bytes> files = {runs, Bytes(runs.begin() + 3, runs.end() - 1500)};
  Bytes shuffled(runs.begin() + 5200, runs.end());
  shuffled.insert(shuffled.end(), runs.begin() + 1, runs.begin() + 5200);
  files.push_back(shuffled);
  for (const std::uint32_t n : {16u, 64u, 1000u}) {
    ExpectPairwiseShares(files, n);
    ExpectPairwiseShares(files, n, 1301);
  }
}

}  // namespace
