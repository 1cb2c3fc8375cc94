// The all-pairs run with large files anchored in parts on two workers: every
// pair equals the engine's pairwise shares and the rows of a run that anchors
// every file whole, and the progress counts each file once, in order.
#include "batch/all_pairs_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/window_shares.h"
#include "window_size_of.h"

using namespace zentor;  // the batch names under test

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using PairKey = std::pair<std::uint32_t, std::uint32_t>;
using Covered = std::pair<std::uint32_t, std::uint32_t>;

class CCollectingHost : public CAllPairsHost {
 public:
  void FilesIndexed(long nDone, long nFiles) override {
    EXPECT_EQ(nDone, m_nIndexed + 1) << "each file is counted once, in turn";
    EXPECT_LE(nDone, nFiles);
    m_nIndexed = nDone;
  }
  void FileFailed(long nFile, LoadProblem problem) override {
    m_failed.push_back(nFile);
    EXPECT_EQ(problem, LoadProblem::kCannotOpen);
  }
  bool PairFound(const PairRow& row) override {
    EXPECT_TRUE(
        m_pairs.emplace(PairKey{row.nFileA, row.nFileB}, Covered{row.nCoveredA, row.nCoveredB})
            .second);
    return true;
  }

  long m_nIndexed = 0;
  std::vector<long> m_failed;
  std::map<PairKey, Covered> m_pairs;
};

class AllPairsParts : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("zentor-pairs-" + std::to_string(std::random_device{}()));
    fs::create_directories(m_dir);
    std::mt19937 rng(5);
    Bytes text(60000);
    for (auto& b : text) b = static_cast<std::uint8_t>("the quick brown fox\n"[rng() % 20]);
    Bytes edited = text;
    for (int k = 0; k < 40; ++k) edited[rng() % edited.size()] = '#';
    // Zeros and a table of repeated records between pieces of the text.
    Bytes padded(text.begin(), text.begin() + 20000);
    padded.insert(padded.end(), 9000, 0);
    for (std::uint32_t r = 0; r < 500; ++r) {
      const std::uint8_t record[24] = {3, 0, 0, 0, std::uint8_t(r & 7), 0, 0, 0, 9};
      padded.insert(padded.end(), record, record + 24);
    }
    padded.insert(padded.end(), text.begin() + 41000, text.end());
    Bytes small(text.begin() + 30000, text.begin() + 30700);
    // Exactly 16, 64 and 1000 bytes of the text whose one window at each
    // size starts at the last start of one of the text's parts of 4096, among
    // bytes the text does not hold.
    Bytes planted;
    const auto plant = [&](std::uint32_t nFrom, std::uint32_t nLength) {
      for (int k = 0; k < 300; ++k) planted.push_back(static_cast<std::uint8_t>(128 + rng() % 128));
      planted.insert(planted.end(), text.begin() + nFrom, text.begin() + nFrom + nLength);
    };
    plant(4095, 16);
    plant(2 * 4096 - 1, 64);
    plant(3 * 4096 - 1, 1000);
    m_files = {text, edited, padded, small, Bytes(5000, 0), planted};
    for (std::size_t f = 0; f < m_files.size(); ++f) {
      const std::string name = "f" + std::to_string(f);
      std::ofstream(m_dir / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(m_files[f].data()),
                 static_cast<long>(m_files[f].size()));
      m_names.push_back(name);
    }
    m_names.insert(m_names.begin() + 2, "missing");  // file 2 cannot be read
  }
  void TearDown() override { fs::remove_all(m_dir); }

  CCollectingHost Run(std::uint32_t nWindow, std::uint32_t nPartStarts) {
    AllPairsJob job;
    job.astrFiles = m_names;
    job.strDirectory = m_dir.string();
    job.window = zentor_test::WindowSizeOf(static_cast<std::int32_t>(nWindow));
    job.nJobs = 2;
    job.nPartStarts = nPartStarts;
    CRequestFlags flags;
    CCollectingHost host;
    EXPECT_EQ(RunAllPairs(job, flags, host), AllPairsOutcome::kCompleted);
    EXPECT_EQ(host.m_nIndexed, static_cast<long>(m_names.size()));
    EXPECT_EQ(host.m_failed, std::vector<long>{2});
    return host;
  }

  // The job's number of file f of m_files.
  static std::uint32_t Listed(std::uint32_t f) { return f < 2 ? f : f + 1; }

  fs::path m_dir;
  std::vector<Bytes> m_files;
  std::vector<std::string> m_names;
};

TEST_F(AllPairsParts, LargeFilesInPartsGiveThePairwiseShares) {
  for (const std::uint32_t nWindow : {16u, 64u, 1000u}) {
    SCOPED_TRACE("window " + std::to_string(nWindow));
    // Parts of 4096 starts: the three text files are anchored in 8 to 15
    // parts, the others whole.
    const CCollectingHost inParts = Run(nWindow, 4096);
    const CCollectingHost whole = Run(nWindow, 1u << 30);
    EXPECT_EQ(inParts.m_pairs, whole.m_pairs);
    for (std::uint32_t a = 0; a < m_files.size(); ++a) {
      for (std::uint32_t b = a + 1; b < m_files.size(); ++b) {
        WindowShares shares;
        ASSERT_TRUE(ComputeWindowShares(m_files[a].data(), std::uint32_t(m_files[a].size()),
                                        m_files[b].data(), std::uint32_t(m_files[b].size()),
                                        nWindow, shares));
        const auto it = inParts.m_pairs.find({Listed(a), Listed(b)});
        if (shares.nCoveredA == 0) {
          EXPECT_TRUE(it == inParts.m_pairs.end()) << a << "-" << b;
        } else if (it == inParts.m_pairs.end()) {
          ADD_FAILURE() << "pair " << a << "-" << b << " missed";
        } else {
          EXPECT_EQ(it->second, Covered(shares.nCoveredA, shares.nCoveredB)) << a << "-" << b;
        }
      }
    }
  }
}

}  // namespace
