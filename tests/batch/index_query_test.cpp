// The collection index as a library calls it (the way a binding does): an
// index made from files and read from its bytes, a source queried into the
// rows of the one batch run, compared on two threads; those rows equal the
// rows of a run over every file for each file that shares, and a file whose
// bytes changed behind the same size and time is caught by its hash.
#include "batch/index_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/index_build.h"
#include "tests/platform/scratch_folder.h"

namespace zentor {
namespace {

namespace fs = std::filesystem;
using zentor_test::ReadFile;
using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

// Keeps the rows, from whichever thread; no report.
class CRowsHost : public CRunHost {
 public:
  void ShowProgress(const RunProgress&) override {}
  void ShowMessage(const char*) override {}
  void OpenReport(const char*) override {}
  void RunFinished() override {}
  void RowWritten(long, long, const BatchRow& row) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rows.push_back(row);
  }
  std::vector<BatchRow> m_rows;

 private:
  std::mutex m_mutex;
};

std::string RandomText(std::size_t nLength, std::uint32_t nSeed) {
  std::mt19937 random(nSeed);
  std::string strText(nLength, ' ');
  for (char& c : strText) c = static_cast<char>('a' + random() % 26);
  return strText;
}

void ExpectSameRow(const BatchRow& a, const BatchRow& b) {
  EXPECT_EQ(a.strFile, b.strFile);
  EXPECT_EQ(a.nLength, b.nLength);
  EXPECT_EQ(a.dCc, b.dCc);
  EXPECT_EQ(a.dQuick, b.dQuick);
  EXPECT_EQ(a.dSrcShared, b.dSrcShared);
  EXPECT_EQ(a.dTgtShared, b.dTgtShared);
  EXPECT_EQ(a.segments.nCount, b.segments.nCount);
  EXPECT_EQ(a.segments.nMax, b.segments.nMax);
  EXPECT_EQ(a.status, b.status);
}

TEST(IndexQueryTest, RowsOfAQueryAreTheRowsOfTheWholeRun) {
  ScratchFolder folder;
  const std::string strDirectory = folder / "collection";
  fs::create_directories(strDirectory);
  const std::string strBase = RandomText(40000, 1);
  const std::string strSource = strBase.substr(3000, 20000);
  std::vector<std::string> astrNames;
  const auto add = [&](const std::string& strName, const std::string& strContent) {
    WriteFile(fs::path(strDirectory) / strName, strContent);
    astrNames.push_back(strName);
  };
  add("a-copy", strBase);
  add("b-unrelated", RandomText(9000, 2));
  add("c-part", RandomText(500, 3) + strBase.substr(10000, 64) + RandomText(500, 4));
  add("d-unrelated", RandomText(7000, 5));
  add("e-edited", strBase.substr(0, 12000) + "!" + strBase.substr(12001, 10000));

  IndexBuildJob build;
  build.nWindow = 64;
  build.gathering.strDirectory = strDirectory;
  build.astrNames = astrNames;
  CRequestFlags flags;
  CIndexBuildHost buildHost;
  IndexBuildCounts counts;
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(MakeIndex(build, flags, buildHost, counts, bytes), IndexBuildOutcome::kMade);
  EXPECT_EQ(counts.nIndexed, 5);
  // The one to be rewritten with its size and time kept: only its hash tells.
  const fs::path edited = fs::path(strDirectory) / "e-edited";
  const auto editedTime = fs::last_write_time(edited);
  std::string strEdited = ReadFile(edited);
  strEdited[20] = strEdited[20] == 'x' ? 'y' : 'x';
  WriteFile(edited, strEdited);
  fs::last_write_time(edited, editedTime);

  CIndexReader index;
  ASSERT_EQ(index.Open(bytes.data(), bytes.size()), IndexProblem::kNone);
  BatchJob job;
  job.strSourceFile = folder / "source";
  WriteFile(job.strSourceFile, strSource);
  job.window = BatchJob().window;
  ASSERT_EQ(CheckWindowSize(64, job.window), nullptr);
  job.nJobs = 2;
  job.bWriteReport = false;
  job.bOnceEachFile = true;
  CRowsHost host;
  IndexQueryResult result;
  const HeldBytes source{reinterpret_cast<const std::uint8_t*>(strSource.data()), strSource.size()};
  ASSERT_TRUE(RunIndexQuery(index, source, job, flags, host, result));
  EXPECT_EQ(result.outcome, BatchOutcome::kCompleted);
  ASSERT_EQ(host.m_rows.size(), 3u);
  EXPECT_EQ(result.plan.anUnshared, (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(result.anChanged, (std::vector<std::uint32_t>{4}));

  BatchJob whole = job;
  whole.strDirectory = strDirectory;
  whole.astrSelectedFiles = astrNames;
  whole.bNamesAsWritten = true;
  CRowsHost wholeHost;
  ASSERT_EQ(RunBatch(whole, flags, wholeHost), BatchOutcome::kCompleted);
  ASSERT_EQ(wholeHost.m_rows.size(), 5u);
  for (const std::size_t i : {0u, 2u, 4u}) {
    SCOPED_TRACE(astrNames[i]);
    const auto it = std::find_if(host.m_rows.begin(), host.m_rows.end(),
                                 [&](const BatchRow& row) { return row.strFile == astrNames[i]; });
    ASSERT_NE(it, host.m_rows.end());
    ExpectSameRow(*it, wholeHost.m_rows[i]);
    EXPECT_GT(it->segments.nCount, 0u);
  }
}

}  // namespace
}  // namespace zentor
