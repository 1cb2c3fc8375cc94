// One target comparison on real files (loaded by the run's loader, compared by
// the engine): every way out of it, with its result, outputs and message.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "batch/outcome_words.h"
#include "batch/target_file.h"
#include "tests/engine/engine_test_util.h"

using namespace zentor;  // the engine and batch names under test

namespace {

namespace fs = std::filesystem;

// Runs one comparison at a time through CompareTargetFile, on real files in a temporary folder,
// and checks what comes back. SetUp prepares a source of 4000 pseudo-random bytes, Write makes a
// target file, and Compare runs it and copies the result into members that the tests read. Each
// Compare overwrites those members, so the expectations on one target must come before the next
// call. The comparer stays alive between calls with the same filter and flags, which lets a test
// see whether state leaks from one target to the next.
class TargetComparison : public testing::Test {
 protected:
  static constexpr std::uint32_t kWindow = 16;

  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("zentor-target-" + std::to_string(std::random_device{}()));
    fs::create_directories(m_dir);
    std::mt19937 rng(11);
    m_source.resize(4000);
    // The fixed seed gives the same source on every run; the cast keeps the low 8 bits of each
    // 32-bit draw.
    for (auto& b : m_source) b = static_cast<std::uint8_t>(rng());
    ASSERT_TRUE(m_prepared.Prepare(m_source.data(), static_cast<std::uint32_t>(m_source.size()),
                                   kWindow, nullptr, 1));
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string Write(const char* name, const Bytes& bytes) {
    const fs::path path = m_dir / name;
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before its path is used.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path.string();
  }

  // Runs the comparison as the batch run does, with one comparer kept from
  // target to target while the quick filter stays the same; true when the
  // target was compared or filtered out.
  bool Compare(const std::string& path, double dFilter = 0.0,
               const CRequestFlags* flags = nullptr) {
    // The filter and the flags go in through the constructor, so a change of either needs a new
    // comparer. The flags are compared by address, not by their state.
    if (!m_comparer || dFilter != m_dFilter || flags != m_pFlags) {
      m_comparer =
          std::make_unique<CComparer>(m_prepared, ComparerSettings{dFilter, false}, flags, nullptr);
      m_dFilter = dFilter;
      m_pFlags = flags;
    }
    m_time = -7;
    const TargetFileResult result = CompareTargetFile(*m_comparer, path.c_str(), flags);
    BatchRow row;
    row.strPath = path;
    row.eLoadProblem = result.load.eProblem;
    row.eOutcome = result.comparison.eOutcome;
    m_message = RowMessage(row);
    m_length = result.load.nLength;
    m_quick = result.comparison.dQuick;
    m_cc = result.comparison.dCc;
    m_time = result.nTimeMs;
    // The lengths are copied out because the segments belong to the comparer, which a later call
    // may replace.
    const SegmentArray& segments = m_comparer->Segments();
    m_segments.assign(segments.pnLengths.get(), segments.pnLengths.get() + segments.nCount);
    return row.eLoadProblem == LoadProblem::kNone &&
           (row.eOutcome == ComparisonOutcome::kCompared ||
            row.eOutcome == ComparisonOutcome::kFiltered);
  }

  fs::path m_dir;
  Bytes m_source;
  CPreparedSource m_prepared;
  // Declared after m_prepared, from which it is built, and so destroyed before it.
  std::unique_ptr<CComparer> m_comparer;
  double m_dFilter = 0.0;
  const CRequestFlags* m_pFlags = nullptr;
  std::vector<std::uint32_t> m_segments;
  std::uint32_t m_length = 0;
  double m_quick = 0, m_cc = 0;
  std::int32_t m_time = 0;
  std::string m_message;
};

TEST_F(TargetComparison, MissingFileAndFolder) {
  // A folder exists but can't be read as a file, so it must end like the missing one. A quick
  // value of 1.0 with a cc of -1.0 is what remains when neither pass ran.
  for (const std::string& path : {(m_dir / "absent.bin").string(), m_dir.string()}) {
    EXPECT_FALSE(Compare(path));
    EXPECT_EQ(m_length, 0u);
    EXPECT_EQ(m_quick, 1.0);
    EXPECT_EQ(m_cc, -1.0);
    EXPECT_GE(m_time, 0);
    EXPECT_STREQ(m_message.c_str(), ("Unable to open file: " + path).c_str());
  }
}

TEST_F(TargetComparison, TwoGibibytesOrMoreAreRefused) {
  const std::string path = Write("huge.bin", Bytes(16, 1));
  fs::resize_file(path, std::uintmax_t{1} << 31);  // sparse: nothing is written
  EXPECT_FALSE(Compare(path));
  EXPECT_EQ(m_length, 0u);
  EXPECT_EQ(m_cc, -1.0);
  EXPECT_STREQ(m_message.c_str(),
               ("File is too large to compare (2 GiB or more): " + path).c_str());
}

TEST_F(TargetComparison, ShorterThanTheWindow) {
  // An empty file and one of 15 bytes: both load, so the length is reported, but they give shares
  // of 0.0 rather than the -1.0 of a pass that did not run.
  for (std::size_t size : {std::size_t{0}, std::size_t{kWindow - 1}}) {
    EXPECT_FALSE(Compare(Write("short.bin", Bytes(size, 1))));
    EXPECT_EQ(m_length, size);
    EXPECT_EQ(m_quick, 0.0);
    EXPECT_EQ(m_cc, 0.0);
    EXPECT_STREQ(m_message.c_str(), "File size is less than compare window size.");
  }
}

TEST_F(TargetComparison, ExactlyTheWindowSize) {
  const std::string path = Write("n.bin", Bytes(m_source.begin(), m_source.begin() + kWindow));
  // The quick value 0.0 is below 0.5, so the target is filtered out and cc stays -1.0. With a
  // filter of 0.0 it is not below, the exact pass runs, and the share is (16 - 16) / (4000 - 16) =
  // 0 even though the bytes match.
  EXPECT_TRUE(Compare(path, 0.5)) << "filtered out";
  EXPECT_EQ(m_quick, 0.0);
  EXPECT_EQ(m_cc, -1.0);
  EXPECT_TRUE(Compare(path, 0.0));
  EXPECT_EQ(m_cc, 0.0);
  EXPECT_EQ(m_segments.size(), 0u);
  EXPECT_STREQ(m_message.c_str(), "");
}

TEST_F(TargetComparison, SourceAgainstItself) {
  EXPECT_TRUE(Compare(Write("self.bin", m_source), 1.0)) << "cc_quick equal to the threshold";
  EXPECT_EQ(m_length, m_source.size());
  EXPECT_EQ(m_quick, 1.0);
  EXPECT_EQ(m_cc, 1.0);
  ASSERT_EQ(m_segments.size(), 1u);
  EXPECT_EQ(m_segments[0], m_source.size());
}

TEST_F(TargetComparison, QuickFilterBelowTheThreshold) {
  // The first 2000 bytes equal the source and the rest are zeros, so the exact share is near (2000
  // - 16) / (4000 - 16), about 0.498.
  Bytes half(m_source.begin(), m_source.begin() + 2000);
  half.resize(4000, 0);
  EXPECT_TRUE(Compare(Write("half.bin", half), 0.99));
  EXPECT_LT(m_quick, 0.99);
  EXPECT_EQ(m_cc, -1.0) << "the exact pass did not run";
  EXPECT_TRUE(Compare(Write("half.bin", half), 0.0));
  EXPECT_GT(m_cc, 0.4);
}

TEST_F(TargetComparison, StopRequestedBeforeTheStart) {
  CRequestFlags flags;
  // The stop is set before the load. The file is still read, but neither pass changes its starting
  // value.
  flags.RequestStop();
  EXPECT_FALSE(Compare(Write("self.bin", m_source), 0.0, &flags));
  EXPECT_EQ(m_length, m_source.size()) << "the length is known once the file is open";
  EXPECT_EQ(m_quick, 1.0);
  EXPECT_EQ(m_cc, -1.0);
  EXPECT_STREQ(m_message.c_str(), "Stop requested.");
}

TEST_F(TargetComparison, SecondTargetStartsWithClearedCoverageAndCount) {
  EXPECT_TRUE(Compare(Write("self.bin", m_source)));
  Bytes part(m_source.begin() + 1000, m_source.begin() + 1500);
  EXPECT_TRUE(Compare(Write("part.bin", part)));
  ASSERT_EQ(m_segments.size(), 1u);
  EXPECT_EQ(m_segments[0], 500u);
  // 484 / 3984, about 0.12. Coverage left over from the first target, which matched the whole
  // source, would push this towards 1.
  EXPECT_DOUBLE_EQ(m_cc, (500.0 - kWindow) / (4000.0 - kWindow));
}

}  // namespace
