// The exact pass: worked example, shared stretches, boundaries, stop requests,
// progress text and the growth of the segment array.
#include "engine/exact_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>

#include "engine_test_util.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using Segments = std::vector<std::uint32_t>;

// The values count up by one and wrap at 256, so with the short lengths used here no byte repeats
// and each window has a single possible match.
Bytes Distinct(std::size_t length, int first = 10) {
  Bytes bytes(length);
  std::iota(bytes.begin(), bytes.end(), static_cast<std::uint8_t>(first));
  return bytes;
}

// The shared bytes 12 to 17 form a run of 6 at offset 2 in both files. The source has 12 - 4 = 8
// window starts. Three windows lie within the run, giving the quick value 3/8, while the exact
// value counts 6 - 4 = 2 starts, giving 2/8.
TEST(ExactPass, WorkedExample) {
  const Bytes source = Distinct(12);  // 10, 11, ... 21
  const Bytes target = MakeBytes({1, 2, 12, 13, 14, 15, 16, 17, 3, 4});
  const EngineResult r = CompareBytes(source, target, 4);
  EXPECT_EQ(r.dQuick, 0.375);
  EXPECT_EQ(r.dCc, 0.25);
  EXPECT_EQ(r.segments, (Segments{6}));
  EXPECT_EQ(r.places, (decltype(r.places){{2, 2}}));
}

// The window at the last n bytes is not an entry, yet the run still reaches the end of the file:
// 5000 bytes long, covering 4984 of 4984 starts.
TEST(ExactPass, FileComparedWithItself) {
  std::mt19937 rng(7);
  Bytes bytes(5000);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng() % 3);
  const EngineResult r = CompareBytes(bytes, bytes, 16);
  EXPECT_EQ(r.dQuick, 1.0);
  EXPECT_EQ(r.dCc, 1.0);
  EXPECT_EQ(r.segments, (Segments{5000}));
}

TEST(ExactPass, SharedStretches) {
  const std::uint32_t n = 8;
  const Bytes source = Distinct(100, 0);
  struct Case {
    const char* what;
    std::uint32_t from, length;
    double cc;
    Segments segments;
  };
  // A run of R bytes covers R - n starts out of 100 - 8 = 92, so 20 bytes give 12/92, and exactly
  // n bytes give a listed segment but a value of 0. In the last case the stretch starts at 92, one
  // past the last start, 91.
  const Case cases[] = {
      {"a stretch of R > n bytes", 30, 20, (20.0 - n) / (100.0 - n), {20}},
      {"a stretch of exactly n bytes", 30, 8, 0.0, {8}},
      {"n bytes ending at the source's last byte", 92, 8, 0.0, {}},
  };
  // Two bytes of its own, the stretch, then the bytes of after (if any).
  const auto stretch = [&source](std::uint32_t from, std::uint32_t length, const Bytes& after) {
    Bytes target(2 + length + after.size());
    target[0] = 200;
    target[1] = 201;
    std::copy_n(source.begin() + from, length, target.begin() + 2);
    std::copy(after.begin(), after.end(), target.begin() + 2 + length);
    return target;
  };
  for (const Case& c : cases) {
    const EngineResult r = CompareBytes(source, stretch(c.from, c.length, {202, 203}), n);
    EXPECT_DOUBLE_EQ(r.dCc, c.cc) << c.what;
    EXPECT_EQ(r.segments, c.segments) << c.what;
  }
  // The target is 10 bytes long here, so its starts are 0 and 1 and the stretch at offset 2 is not
  // among them.
  EXPECT_EQ(CompareBytes(source, stretch(30, 8, {}), n).segments, Segments{})
      << "n bytes ending at the target's last byte have no entry";
}

// A source without window starts has nothing to take a share of, hence NaN; a target without any
// simply covers none of the source, hence 0.
TEST(ExactPass, EmptyIndexes) {
  const Bytes bytes = Distinct(20);
  EXPECT_TRUE(std::isnan(CompareBytes(Distinct(4), bytes, 4).dCc)) << "source of exactly n";
  const EngineResult r = CompareBytes(bytes, Distinct(4), 4);
  EXPECT_EQ(r.dCc, 0.0) << "target of exactly n";
  EXPECT_TRUE(r.segments.empty());
}

TEST(ExactPass, WindowWithTheSumOfAMissingWindowIsStillLookedUp) {
  // Source windows (n = 2) "1 3" and "3 1" share the sum 4 and sort next to
  // each other; only "3 1" occurs in the target.
  const Bytes source = MakeBytes({9, 1, 3, 1, 9});
  // The closing 8, like the source's closing 9, keeps "3 1" from being the file's last n bytes,
  // which would have no entry.
  const Bytes target = MakeBytes({7, 3, 1, 8});
  const EngineResult r = CompareBytes(source, target, 2);
  EXPECT_EQ(r.segments, (Segments{2}));
}

// The 100-byte target matches the 512-byte source at every repeat of the pattern, so it covers
// nearly all starts. The runs can overlap, and the upper bound of 1 holds only if a start reached
// by several of them counts once.
TEST(ExactPass, RepeatedContentNeverCountsAWindowStartTwice) {
  const Bytes pattern = MakeBytes({1, 2, 3, 4, 5, 6, 7, 8});
  Bytes source;
  for (int k = 0; k < 64; ++k) source.insert(source.end(), pattern.begin(), pattern.end());
  Bytes target(source.begin(), source.begin() + 100);
  const EngineResult r = CompareBytes(source, target, 16);
  EXPECT_LE(r.dCc, 1.0);
  EXPECT_GT(r.dCc, 0.9);
  EXPECT_EQ(CompareBytes(source, source, 16).segments, (Segments{512}));
}

TEST(ExactPass, StopRequestedAtTheStartGivesNaNAndNoRun) {
  const Bytes bytes = Distinct(50);
  CRequestFlags flags;
  flags.RequestStop();
  const EngineResult r = CompareBytes(bytes, bytes, 4, &flags);
  EXPECT_TRUE(std::isnan(r.dCc));
  EXPECT_TRUE(r.segments.empty());
}

// A source of more than 200000 windows whose progress text arrives at entry
// 200000; a stop requested then ends the pass at entry 210000.
class ExactPassProgress : public testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 rng(3);
    m_source.resize(260000);
    for (auto& b : m_source) b = static_cast<std::uint8_t>(rng());
    // The target is a prefix of the source, so the comparison finds one run of 50000 bytes, worth
    // 50000 - 64 starts.
    m_target.assign(m_source.begin(), m_source.begin() + 50000);
  }
  Bytes m_source, m_target;
};

TEST_F(ExactPassProgress, ReportsEntriesVisitedAndTheRunningValue) {
  RecordingProgress progress;
  CompareBytes(m_source, m_target, 64, nullptr, &progress);
  const std::uint32_t count = 260000 - 64;
  // The run counts in full as soon as it is found, so the running value at entry 200000 already
  // equals the final one.
  const WorkProgress expected{WorkStage::kWalking, 200000, count, (50000.0 - 64.0) / count};
  EXPECT_EQ(progress.m_reports, std::vector<WorkProgress>{expected});
}

TEST_F(ExactPassProgress, StopDuringThePassGivesTheRunningValue) {
  RecordingProgress status;
  CRequestFlags flags;
  // An uninterrupted comparison, whose segments the stopped pass must reproduce.
  const EngineResult r = CompareBytes(m_source, m_target, 64, nullptr, &status);
  // At the progress text, a second thread requests the stop; the pass goes on
  // once the request is made and notices it at its next poll.
  std::mutex mutex;
  std::condition_variable changed;
  // True while a request is wanted and not yet made. The hook sets it and the requester clears it,
  // both under the mutex.
  bool bAsked = false;
  std::thread requester([&] {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return bAsked; });
    flags.RequestStop();
    bAsked = false;
    changed.notify_all();
  });
  status.m_onSet = [&] {
    std::unique_lock<std::mutex> lock(mutex);
    bAsked = true;
    changed.notify_all();
    // Waiting releases the mutex, which the requester needs to make its request. The time limit
    // keeps the pass from hanging here.
    changed.wait_for(lock, std::chrono::seconds(60), [&] { return !bAsked; });
  };
  const EngineResult stopped = [&] {
    CWindowSumIndex s, t;
    // The pass expects both indexes ordered by sum with their ties sorted. Only the pass itself is
    // given the flags, so the stop cannot touch this preparation.
    PrepareIndex(s, m_source, 64);
    PrepareIndex(t, m_target, 64);
    std::vector<std::uint8_t> coverage(m_source.size());
    SegmentArray segments;
    segments.Allocate(4);
    const ExactPassInput in{&s, &t, m_source.data(), 260000, m_target.data(), 50000, 64};
    EngineResult e;
    e.dCc = ExactPass(in, coverage.data(), segments, &flags, &status);
    e.segments.assign(segments.pnLengths.get(), segments.pnLengths.get() + segments.nCount);
    return e;
  }();
  // The requester leaves its wait only after the hook has run, so this join relies on a source
  // long enough to produce a report.
  requester.join();
  EXPECT_TRUE(flags.IsStopRequested());
  // The share of all window starts covered when the stop came: never above 1.
  EXPECT_DOUBLE_EQ(stopped.dCc, (50000.0 - 64.0) / (260000.0 - 64.0));
  EXPECT_EQ(stopped.segments, r.segments) << "the one run was found before the stop";
}

TEST(SegmentArray, GrowsByATenthAndAtLeastOne) {
  SegmentArray segments;
  ASSERT_TRUE(segments.Allocate(1));
  // Distinct values show that earlier entries survive each growth. From a capacity of 1 a tenth
  // rounds down to nothing, which is why at least one entry must be added.
  for (std::uint32_t k = 0; k < 40; ++k) ASSERT_TRUE(segments.Append(k * 3));
  EXPECT_EQ(segments.nCount, 40u);
  EXPECT_GE(segments.nCapacity, 40u);
  for (std::uint32_t k = 0; k < 40; ++k) EXPECT_EQ(segments.pnLengths[k], k * 3);
  EXPECT_EQ(segments.pPlaces, nullptr);
  // Allocating again starts the count afresh, now with places kept beside the lengths.
  ASSERT_TRUE(segments.Allocate(1, true));
  for (std::uint32_t k = 0; k < 40; ++k) ASSERT_TRUE(segments.Append(k, {k * 5, k * 7}));
  for (std::uint32_t k = 0; k < 40; ++k) {
    EXPECT_EQ(segments.pnLengths[k], k);
    EXPECT_EQ(segments.pPlaces[k].nSource, k * 5);
    EXPECT_EQ(segments.pPlaces[k].nTarget, k * 7);
  }
  ASSERT_TRUE(segments.Allocate(100));
  // The 101st entry exceeds the capacity of 100, which grows once by a tenth, to 110.
  for (std::uint32_t k = 0; k < 101; ++k) segments.Append(1);
  EXPECT_EQ(segments.nCapacity, 110u);
}

}  // namespace
