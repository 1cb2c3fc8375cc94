// The comparison against a prepared source against the index-based engine,
// row value by row value: many random cases with small alphabets, repeated
// stretches and identical windows at several offsets, windows that share a
// fingerprint without sharing their bytes, both ways of ordering the source,
// the quick filter and stop requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <string>

#include "engine/comparer.h"
#include "engine/window_fingerprint.h"
#include "engine_test_util.h"

using namespace zentor;  // the engine and batch names under test

namespace {

struct FastResult {
  bool bResult = false;  // compared, or filtered out
  ComparisonResult values;
  std::vector<std::uint32_t> segments;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
};

// One target through a comparer that the caller keeps from target to target
// as a run does.
FastResult CompareWith(CComparer& comparer, const Bytes& target) {
  FastResult r;
  r.values = comparer.Compare(target.data(), static_cast<std::uint32_t>(target.size()));
  r.bResult = r.values.eOutcome == ComparisonOutcome::kCompared ||
              r.values.eOutcome == ComparisonOutcome::kFiltered;
  const SegmentArray& segments = comparer.Segments();
  r.segments.assign(segments.pnLengths.get(), segments.pnLengths.get() + segments.nCount);
  r.places = PlacesOf(segments);
  return r;
}

FastResult CompareFast(const Bytes& source, const Bytes& target, std::uint32_t n,
                       double dQuickFilter = 0.0, const CRequestFlags* pFlags = nullptr,
                       CProgressSink* pProgress = nullptr, unsigned nThreads = 1) {
  CPreparedSource prepared;
  EXPECT_TRUE(prepared.Prepare(source.data(), static_cast<std::uint32_t>(source.size()), n, nullptr,
                               nThreads));
  CComparer comparer(prepared, {dQuickFilter, true}, pFlags, pProgress);
  return CompareWith(comparer, target);
}

bool SameValue(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

void ExpectSameAsIndexes(const Bytes& source, const Bytes& target, std::uint32_t n,
                         unsigned nThreads = 1) {
  const EngineResult want = CompareBytes(source, target, n);
  const FastResult got = CompareFast(source, target, n, 0.0, nullptr, nullptr, nThreads);
  ASSERT_TRUE(got.bResult) << static_cast<int>(got.values.eOutcome);
  ASSERT_TRUE(SameValue(got.values.dQuick, want.dQuick))
      << got.values.dQuick << " vs " << want.dQuick;
  ASSERT_TRUE(SameValue(got.values.dCc, want.dCc)) << got.values.dCc << " vs " << want.dCc;
  ASSERT_EQ(got.segments, want.segments);
  ASSERT_EQ(got.places, want.places);
}

// Pieces of the base (some altered, some repeated) between random filler.
Bytes Remix(std::mt19937& rng, const Bytes& base, int alphabet) {
  Bytes out = RandomBytes(rng, rng() % 30, alphabet);
  for (int piece = 0; piece < 6 && !base.empty(); ++piece) {
    const std::size_t from = rng() % base.size();
    const std::size_t length = std::min<std::size_t>(rng() % 120, base.size() - from);
    for (auto copies = 1 + rng() % 3; copies > 0; --copies) {
      const std::size_t at = out.size();
      out.insert(out.end(), base.begin() + static_cast<long>(from),
                 base.begin() + static_cast<long>(from + length));
      if (length > 0 && rng() % 3 == 0) out[at + rng() % length] ^= 1;
    }
    const Bytes filler = RandomBytes(rng, rng() % 25, alphabet);
    out.insert(out.end(), filler.begin(), filler.end());
  }
  return out;
}

TEST(PreparedComparison, MatchesTheIndexesOnRandomCases) {
  std::mt19937 rng(7041);
  const int alphabets[] = {1, 2, 3, 4, 256};
  for (int round = 0; round < 3000; ++round) {
    const int alphabet = alphabets[round % 5];
    const auto n = static_cast<std::uint32_t>(1 + rng() % 24);
    Bytes source = RandomBytes(rng, rng() % 300, alphabet);
    if (round % 3 == 0) source = Remix(rng, source, alphabet);  // repeats inside the source
    Bytes target =
        round % 7 == 0 ? RandomBytes(rng, rng() % 300, alphabet) : Remix(rng, source, alphabet);
    if (round % 11 == 0) target = source;
    if (source.size() < n || target.size() < n) continue;
    SCOPED_TRACE(testing::Message() << "round " << round << " n " << n << " Ls " << source.size()
                                    << " Lt " << target.size());
    ExpectSameAsIndexes(source, target, n, 1 + static_cast<unsigned>(round % 2));
  }
}

TEST(PreparedComparison, ATableFilledByTwoThreadsMatchesTheIndexes) {
  // Past 65536 distinct windows each of two threads fills one half of the
  // table; a large target and a small one against it.
  std::mt19937 rng(31);
  const Bytes source = RandomBytes(rng, 90000, 256);
  Bytes large = source;  // edited, with a block moved
  for (int edit = 0; edit < 60; ++edit) large[rng() % large.size()] ^= 1;
  std::rotate(large.begin() + 10000, large.begin() + 30000, large.begin() + 50000);
  Bytes small(source.begin() + 40000, source.begin() + 41000);
  small[500] ^= 1;
  for (const Bytes* target : std::initializer_list<const Bytes*>{&source, &large, &small}) {
    ExpectSameAsIndexes(source, *target, 16, 2);
    ExpectSameAsIndexes(source, *target, 1000, 2);
  }
}

TEST(PreparedComparison, SumsSpreadWiderThanSixteenBitsMatchTheIndexes) {
  // Runs of 0 and 255 between random stretches: window sums from 0 to
  // 255 n, which the ordering keeps in full words, with one thread and two.
  std::mt19937 rng(41);
  Bytes source;
  while (source.size() < 90000) {
    const Bytes stretch = RandomBytes(rng, 500 + rng() % 1500, 256);
    source.insert(source.end(), stretch.begin(), stretch.end());
    source.insert(source.end(), 1000 + rng() % 2000, source.size() % 2 ? 0 : 255);
  }
  Bytes large = source;
  for (int edit = 0; edit < 40; ++edit) large[rng() % large.size()] ^= 1;
  std::rotate(large.begin() + 5000, large.begin() + 25000, large.begin() + 60000);
  const Bytes small(source.begin() + 30000, source.begin() + 33000);
  for (const Bytes* target : std::initializer_list<const Bytes*>{&large, &small}) {
    for (unsigned nThreads : {1u, 2u}) {
      ExpectSameAsIndexes(source, *target, 1000, nThreads);
      ExpectSameAsIndexes(source, *target, 300, nThreads);
    }
  }
}

bool GroupedBySuffixes(const Bytes& source, std::uint32_t n, unsigned nThreads) {
  CPreparedSource prepared;
  EXPECT_TRUE(prepared.Prepare(source.data(), static_cast<std::uint32_t>(source.size()), n, nullptr,
                               nThreads));
  return prepared.GroupedBySuffixes();
}

// One random block of 3000 bytes over and over, now and then with a byte
// changed: too many windows alike for the direct ordering.
Bytes OneBlockOverAndOver(std::mt19937& rng) {
  const Bytes block = RandomBytes(rng, 3000, 256);
  Bytes repeated;
  while (repeated.size() < 120000) {
    repeated.insert(repeated.end(), block.begin(), block.end());
    if (rng() % 4 == 0) repeated[repeated.size() - 1 - rng() % 100] ^= 1;
  }
  return repeated;
}

TEST(PreparedComparison, BothWaysOfOrderingMatchTheIndexes) {
  // Random bytes are ordered straight from their sums and leading bytes, and
  // so are windows that open alike (a header before short tails of a small
  // alphabet) and differ further on; a file of one block over and over has
  // too many windows alike for that and is grouped through the suffix order.
  std::mt19937 rng(53);
  const Bytes random = RandomBytes(rng, 120000, 256);
  const Bytes repeated = OneBlockOverAndOver(rng);
  const Bytes header = RandomBytes(rng, 40, 256);
  Bytes headed;
  while (headed.size() < 60000) {
    headed.insert(headed.end(), header.begin(), header.end());
    const Bytes tail = RandomBytes(rng, 20 + rng() % 20, 4);
    headed.insert(headed.end(), tail.begin(), tail.end());
  }
  struct Case {
    const Bytes* pSource;
    std::uint32_t n;
    bool bBySuffixes;
  };
  for (const Case& c : {Case{&random, 1000, false}, Case{&headed, 32, false},
                        Case{&headed, 7, false}, Case{&repeated, 1000, true}}) {
    const Bytes& source = *c.pSource;
    Bytes edited = source;
    for (int edit = 0; edit < 30; ++edit) edited[rng() % edited.size()] ^= 1;
    std::rotate(edited.begin() + 5000, edited.begin() + 20000, edited.begin() + 40000);
    const Bytes small(source.begin() + 30000, source.begin() + 33000);
    for (unsigned nThreads : {1u, 2u}) {
      SCOPED_TRACE(testing::Message() << "n " << c.n << " threads " << nThreads);
      EXPECT_EQ(GroupedBySuffixes(source, c.n, nThreads), c.bBySuffixes);
      ExpectSameAsIndexes(source, edited, c.n, nThreads);
      ExpectSameAsIndexes(source, small, c.n, nThreads);
    }
  }
}

TEST(PreparedComparison, AStopDuringThePreparationEndsIt) {
  // A stop requested once the preparation has reported a step of its own,
  // whichever way it orders the windows.
  class CStopAtStep : public CProgressSink {
   public:
    explicit CStopAtStep(CRequestFlags& flags) : m_flags(flags) {}
    void OnProgress(const WorkProgress& progress) override {
      if (progress.eStage == WorkStage::kPreparing && progress.nDone > 0) m_flags.RequestStop();
    }

   private:
    CRequestFlags& m_flags;
  };
  std::mt19937 rng(59);
  const Bytes random = RandomBytes(rng, 120000, 256);
  const Bytes repeated = OneBlockOverAndOver(rng);
  for (const Bytes* pSource : {&random, &repeated}) {
    for (unsigned nThreads : {1u, 2u}) {
      CRequestFlags flags;
      CStopAtStep sink(flags);
      CPreparedSource prepared;
      EXPECT_FALSE(prepared.Prepare(pSource->data(), static_cast<std::uint32_t>(pSource->size()),
                                    1000, &flags, nThreads, &sink));
      EXPECT_TRUE(flags.IsStopRequested());
    }
  }
}

// Windows of the Thue-Morse sequence and of its complement differ in every
// byte yet share their fingerprint: the polynomial's difference is a product
// of factors B^(2^i) - 1, each divisible by 2^(i+1).
Bytes ThueMorse(std::size_t length, std::uint8_t a, std::uint8_t b) {
  Bytes bytes(length);
  for (std::size_t k = 0; k < length; ++k) bytes[k] = __builtin_popcountll(k) % 2 ? b : a;
  return bytes;
}

TEST(PreparedComparison, WindowsSharingAFingerprintAreToldApartByTheirBytes) {
  const std::uint32_t n = 2048;
  const Bytes pattern = ThueMorse(n, 'a', 'b');
  const Bytes complement = ThueMorse(n, 'b', 'a');
  const CWindowFingerprint fingerprint(n);
  ASSERT_EQ(fingerprint.Of(pattern.data(), n), fingerprint.Of(complement.data(), n));
  ASSERT_NE(pattern, complement);
  std::mt19937 rng(5);
  const Bytes noise = RandomBytes(rng, 100, 256);
  auto join = [](std::initializer_list<const Bytes*> parts) {
    Bytes out;
    for (const Bytes* p : parts) out.insert(out.end(), p->begin(), p->end());
    return out;
  };
  const Bytes source = join({&noise, &pattern, &noise});
  // The complement alone; the complement before the pattern; both in the source.
  ExpectSameAsIndexes(source, join({&noise, &complement, &noise}), n);
  ExpectSameAsIndexes(source, join({&complement, &noise, &pattern, &noise}), n);
  ExpectSameAsIndexes(join({&complement, &noise, &pattern, &noise}),
                      join({&noise, &pattern, &noise, &complement, &noise}), n);
  const FastResult got = CompareFast(source, join({&complement, &noise, &pattern, &noise}), n);
  EXPECT_EQ(got.segments, std::vector<std::uint32_t>({n + 200}));  // noise, pattern, noise
}

TEST(PreparedComparison, TargetsMostlyUnsharedAreMatchedChunkWide) {
  // Past its first chunk, a target whose windows are mostly not in the source
  // has its look-ups taken a chunk at a time; shared stretches and windows
  // that share a fingerprint come after the unshared start.
  const std::uint32_t n = 2048;
  std::mt19937 rng(9);
  const Bytes pattern = ThueMorse(n, 'a', 'b');
  const Bytes complement = ThueMorse(n, 'b', 'a');
  Bytes source = RandomBytes(rng, 30000, 256);
  source.insert(source.end(), pattern.begin(), pattern.end());
  const Bytes middle = RandomBytes(rng, 5000, 256);
  source.insert(source.end(), middle.begin(), middle.end());
  source.insert(source.end(), complement.begin(), complement.end());
  Bytes target = RandomBytes(rng, 40000, 256);
  for (const Bytes* piece : {&complement, &middle, &pattern}) {
    target.insert(target.end(), piece->begin(), piece->end());
    const Bytes filler = RandomBytes(rng, 3000, 256);
    target.insert(target.end(), filler.begin(), filler.end());
  }
  target.insert(target.end(), source.begin() + 1000, source.begin() + 9000);
  ExpectSameAsIndexes(source, target, n);
  ExpectSameAsIndexes(source, target, 16);
}

TEST(PreparedComparison, QuickFilterAndShortTargetsGiveTheSameWaysOut) {
  std::mt19937 rng(11);
  const Bytes source = RandomBytes(rng, 400, 4);
  const Bytes unrelated = RandomBytes(rng, 400, 256);
  // Filtered out: true, cc untouched.
  FastResult got = CompareFast(source, unrelated, 16, 0.5);
  EXPECT_TRUE(got.bResult);
  EXPECT_EQ(got.values.dQuick, 0.0);
  EXPECT_EQ(got.values.dCc, -1.0);
  // Shorter than the window.
  got = CompareFast(source, Bytes(15, 'a'), 16);
  EXPECT_FALSE(got.bResult);
  EXPECT_EQ(got.values.eOutcome, ComparisonOutcome::kTooShort);
  EXPECT_EQ(got.values.dQuick, 0.0);
  EXPECT_EQ(got.values.dCc, 0.0);
  // Exactly the window: no target window, nothing found.
  got = CompareFast(source, Bytes(source.begin(), source.begin() + 16), 16);
  EXPECT_TRUE(got.bResult);
  EXPECT_EQ(got.values.dQuick, 0.0);
  EXPECT_EQ(got.values.dCc, 0.0);
  // A source of exactly the window: NaN for both.
  got = CompareFast(Bytes(source.begin(), source.begin() + 16), source, 16);
  EXPECT_TRUE(got.bResult);
  EXPECT_TRUE(std::isnan(got.values.dQuick));
  EXPECT_TRUE(std::isnan(got.values.dCc));
}

TEST(PreparedComparison, StopDuringTheWalkGivesTheRunningValue) {
  // The status line sets the stop request at the first progress text
  // (entry 200000); both engines notice it at entry 210000.
  std::mt19937 rng(3);
  const Bytes source = RandomBytes(rng, 300000, 256);
  Bytes target = Remix(rng, source, 256);
  target.insert(target.end(), source.begin() + 1000, source.begin() + 150000);
  CRequestFlags wantFlags, gotFlags;
  RecordingProgress wantStatus, gotStatus;
  wantStatus.m_onSet = [&] { wantFlags.RequestStop(); };
  gotStatus.m_onSet = [&] { gotFlags.RequestStop(); };
  const EngineResult want = CompareBytes(source, target, 32, &wantFlags, &wantStatus);
  const FastResult got = CompareFast(source, target, 32, 0.0, &gotFlags, &gotStatus);
  EXPECT_FALSE(got.bResult);
  EXPECT_EQ(got.values.eOutcome, ComparisonOutcome::kStopped);
  EXPECT_EQ(got.values.dCc, want.dCc);
  EXPECT_GT(got.values.dCc, 0.0);
  EXPECT_EQ(got.segments, want.segments);
  EXPECT_EQ(got.places, want.places);
  EXPECT_EQ(gotStatus.m_reports, wantStatus.m_reports);
}

TEST(PreparedComparison, AStoppedValueIsTheShareCoveredSoFarNeverAboveOne) {
  // The first window visited extends over the whole file: every window start
  // is covered long before the stop, which comes at the walk's first report.
  std::mt19937 rng(12);
  const Bytes source = RandomBytes(rng, 500000, 256);
  for (const bool bReference : {true, false}) {
    CRequestFlags flags;
    RecordingProgress progress;
    progress.m_onSet = [&] {
      if (progress.m_reports.back().eStage == WorkStage::kWalking) flags.RequestStop();
    };
    const double dCc = bReference
                           ? CompareBytes(source, source, 32, &flags, &progress).dCc
                           : CompareFast(source, source, 32, 0.0, &flags, &progress).values.dCc;
    EXPECT_EQ(dCc, 1.0) << (bReference ? "reference" : "prepared");
    EXPECT_EQ(progress.m_reports.back(),
              (WorkProgress{WorkStage::kWalking, 200000, 500000 - 32, 1.0}));
  }
}

TEST(PreparedComparison, StopWhileVisitingFewContentsGivesTheRunningValue) {
  // A target small beside the source: the walk visits only the contents it
  // holds, yet stops and shows progress where the full walk does.
  std::mt19937 rng(8);
  const Bytes source = RandomBytes(rng, 700000, 256);
  Bytes target;
  for (const long from : {5000L, 620000L, 390000L, 250000L}) {
    target.insert(target.end(), source.begin() + from, source.begin() + from + 3000);
    const Bytes filler = RandomBytes(rng, 50, 256);
    target.insert(target.end(), filler.begin(), filler.end());
  }
  for (int nStopAt : {1, 3}) {  // texts come at entries 200000, 400000, 600000
    CRequestFlags wantFlags, gotFlags;
    RecordingProgress wantStatus, gotStatus;
    int nWantTexts = 0, nGotTexts = 0;
    wantStatus.m_onSet = [&] {
      if (++nWantTexts == nStopAt) wantFlags.RequestStop();
    };
    gotStatus.m_onSet = [&] {
      if (++nGotTexts == nStopAt) gotFlags.RequestStop();
    };
    const EngineResult want = CompareBytes(source, target, 64, &wantFlags, &wantStatus);
    const FastResult got = CompareFast(source, target, 64, 0.0, &gotFlags, &gotStatus);
    EXPECT_EQ(got.values.eOutcome, ComparisonOutcome::kStopped);
    EXPECT_EQ(got.values.dCc, want.dCc);
    EXPECT_EQ(got.segments, want.segments);
    EXPECT_EQ(got.places, want.places);
    EXPECT_EQ(gotStatus.m_reports, wantStatus.m_reports);
  }
}

TEST(PreparedComparison, WorkingMemoryKeptFromTargetToTargetLeavesNoTrace) {
  // One source and one comparer for targets of every size, some of them
  // stopped, as in a run: each row equals a comparison from scratch.
  std::mt19937 rng(21);
  for (const int alphabet : {2, 256}) {
    const Bytes base = RandomBytes(rng, 6000, alphabet);
    const Bytes source = Remix(rng, base, alphabet);
    const std::uint32_t n = alphabet == 2 ? 12 : 20;
    CPreparedSource prepared;
    ASSERT_TRUE(
        prepared.Prepare(source.data(), static_cast<std::uint32_t>(source.size()), n, nullptr));
    CRequestFlags flags;
    CComparer comparer(prepared, {0.0, true}, &flags, nullptr);
    for (int round = 0; round < 120; ++round) {
      const std::size_t nFrom = rng() % source.size();
      const std::size_t nLength = std::min<std::size_t>(
          round % 4 == 0 ? rng() % 3000 : 20 + rng() % 200, source.size() - nFrom);
      Bytes target(source.begin() + static_cast<long>(nFrom),
                   source.begin() + static_cast<long>(nFrom + nLength));
      if (round % 3 == 0) target = Remix(rng, target, alphabet);
      if (target.size() < n) continue;
      SCOPED_TRACE(testing::Message() << "alphabet " << alphabet << " round " << round);
      if (round % 5 == 1) {
        flags.RequestStop();
        EXPECT_FALSE(CompareWith(comparer, target).bResult);
        flags.Clear();
        continue;
      }
      const EngineResult want = CompareBytes(source, target, n);
      const FastResult got = CompareWith(comparer, target);
      ASSERT_TRUE(got.bResult) << static_cast<int>(got.values.eOutcome);
      ASSERT_TRUE(SameValue(got.values.dQuick, want.dQuick));
      ASSERT_TRUE(SameValue(got.values.dCc, want.dCc)) << got.values.dCc << " vs " << want.dCc;
      ASSERT_EQ(got.segments, want.segments);
      ASSERT_EQ(got.places, want.places);
    }
  }
}

TEST(PreparedComparison, StopBeforeTheWalkReportsTheRequest) {
  std::mt19937 rng(4);
  const Bytes source = RandomBytes(rng, 1000, 256);
  CRequestFlags flags;
  flags.RequestStop();
  const FastResult got = CompareFast(source, source, 16, 0.0, &flags);
  EXPECT_FALSE(got.bResult);
  EXPECT_EQ(got.values.eOutcome, ComparisonOutcome::kStopped);
  EXPECT_EQ(got.values.dCc, -1.0);
}

}  // namespace
