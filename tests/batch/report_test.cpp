// The report file: its name, header lines, row formats and the statistics of
// the run lengths.
#include "batch/report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "batch/segment_stats.h"
#include "tests/batch/row_with_message.h"
#include "tests/batch/window_size_of.h"
#include "tests/platform/scratch_folder.h"
#include "tests/test_system/system.h"

using namespace zentor;  // the engine and batch names under test

namespace {

// The window goes through a helper because the header holds a size object and not a plain number.
// The file count is just the number given here; it is printed as passed and not counted from the
// rows.
RunHeader Header(std::int32_t nWindow, double dQuickFilter, const char* pszSource,
                 std::uint32_t nSourceLength, const char* pszDirectory, long nFiles) {
  RunHeader header;
  header.window = zentor_test::WindowSizeOf(nWindow);
  header.dQuickFilter = dQuickFilter;
  header.strSourceFile = pszSource;
  header.nSourceLength = nSourceLength;
  header.strDirectory = pszDirectory;
  header.nFileCount = nFiles;
  return header;
}

// A row; with segment statistics a full one.
BatchRow Row(const char* pszFile, std::uint32_t nLength, double dCc, double dQuick,
             std::int32_t nTimeMs, const char* pszMessage,
             const SegmentStats* pSegments = nullptr) {
  BatchRow row;
  row.strFile = pszFile;
  row.nLength = nLength;
  row.dCc = dCc;
  row.dQuick = dQuick;
  row.nTimeMs = nTimeMs;
  zentor_test::SetMessage(row, pszMessage);
  // This flag, not the content of the statistics, decides whether the four segment columns are
  // filled. Without a pointer the row keeps its default statistics.
  row.bFull = pSegments != nullptr;
  if (pSegments != nullptr) row.segments = *pSegments;
  return row;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path);  // text mode: CR LF reads as LF on Windows
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A std::tm counts years from 1900 and months from 0, so month 2 is March and gives "03". Single
// digits are padded to two.
TEST(Report, NameFromTheLocalTime) {
  std::tm time{};
  time.tm_year = 2024 - 1900;
  time.tm_mon = 2;
  time.tm_mday = 5;
  time.tm_hour = 14;
  time.tm_min = 7;
  time.tm_sec = 9;
  EXPECT_EQ(ReportFileName(time), "2024_03_05_14_07_09.Zentor.txt");
}

TEST(Report, HeaderAndRows) {
  zentor_test::ScratchFolder folder;
  const std::string path = folder / "r.txt";
  CReportFile report;
  ASSERT_TRUE(report.Create(path.c_str()));
  // The filter is printed with two decimals. The double nearest to 0.995 lies slightly below it,
  // so it appears as 0.99 and not as 1.00.
  report.WriteHeader(Header(40000, 0.995, "src.bin", 1234, "dir", 3));
  // The order is count, longest, shortest, median, the same as the columns nseg, max_seg, min_seg
  // and med_seg.
  const SegmentStats a{3, 40, 5, 9.0f}, c{2, 21, 10, 15.5f};
  report.WriteRow(Row("a.bin", 5000, 0.03861, 1.0, 12, "", &a));
  // A short row leaves the statistics' columns empty, whatever they hold.
  BatchRow b = Row("b.bin", 0, -1.0, 1.0, 0, "Unable to open file: dir/b.bin");
  // Real numbers are put into a row that is not full, to show that they are held back: its line
  // has four empty columns before the message.
  b.segments = a;
  report.WriteRow(b);
  report.WriteRow(Row("c.bin", 10, 0.0, 0.5, 1, "", &c));
  ASSERT_TRUE(report.Close());
  EXPECT_EQ(ReadText(path),
            "=== Morvane ===\n"
            "Zentor\n"
            "ComparisonWindowSize\t40000\n"
            "QuickFilter\t0.99\n"
            "SourceFileToCompare\tsrc.bin\n"
            "SourceFileToCompareLen\t1234\n"
            "DirectoryToCompare\tdir\n"
            "NumberOfFilesToCompare\t3\n"
            "File\tLen\tcc\tcc_quick\ttime(ms)\tnseg\tmax_seg\tmin_seg\tmed_seg\tmsg\n"
            "a.bin\t5000\t0.0386\t1.0000\t12\t3\t40\t5\t9.0\t\n"
            "b.bin\t0\t-1.0000\t1.0000\t0\t\t\t\t\tUnable to open file: dir/b.bin\n"
            "c.bin\t10\t0.0000\t0.5000\t1\t2\t21\t10\t15.5\t\n");
}

TEST(Report, QuickFilterFormats) {
  zentor_test::ScratchFolder folder;
  for (const auto& [filter, text] : {std::pair{0.0, "0.00"}, {1.0, "1.00"}, {0.95, "0.95"}}) {
    const std::string path = folder / "q.txt";
    CReportFile report;
    ASSERT_TRUE(report.Create(path.c_str()));
    report.WriteHeader(Header(1000, filter, "s", 0, "", 0));
    ASSERT_TRUE(report.Close());
    // The tab before and the line break after the number pin its exact form; "0.950" would not
    // match.
    EXPECT_NE(ReadText(path).find(std::string("QuickFilter\t") + text + "\n"), std::string::npos);
  }
}

TEST(Report, CannotCreateInAMissingFolder) {
  zentor_test::ScratchFolder folder;
  CReportFile report;
  EXPECT_FALSE(report.Create((folder / "missing/r.txt").c_str()));
}

TEST(Report, WriteErrorsAreDetected) {
  if (!zentor_test::kPosixSystem) GTEST_SKIP() << "no full device on Windows";
  CReportFile report;
  // Opening this device succeeds and writing to it fails, so the error can only show after Create.
  ASSERT_TRUE(report.Create("/dev/full"));
  report.WriteHeader(Header(1000, 0.0, "s", 0, "", 0));
  // Output may stay in a buffer until it is flushed, so the result of Close is what tells whether
  // the report was really written.
  EXPECT_FALSE(report.Close());
}

TEST(Report, TabsAndLineBreaksInNamesKeepARowOneRow) {
  if (!zentor_test::kPosixSystem) GTEST_SKIP() << "Windows names hold no tab or line break";
  // Each character is replaced by one question mark, so the field keeps its length of 7.
  EXPECT_EQ(ReportField("a\tb\rc\nd"), "a?b?c?d");
}

TEST(SegmentStats, CountLongestShortestMedian) {
  struct Case {
    std::vector<std::uint32_t> lengths;
    SegmentStats expected;
  };
  // No runs give zeros and still count as success. An even count takes the mean of the middle two:
  // (10 + 21) / 2 = 15.5. In the last case the sum 4000000001 exceeds a signed 32-bit number, and
  // its half, 2000000000.5, rounds to 2000000000 as a float.
  const Case cases[] = {
      {{}, {0, 0, 0, 0.0f}},
      {{77}, {1, 77, 77, 77.0f}},
      {{10, 21}, {2, 21, 10, 15.5f}},
      {{40, 5, 9}, {3, 40, 5, 9.0f}},
      {{4000000000u, 1}, {2, 4000000000u, 1, 2000000000.0f}},
  };
  for (const Case& c : cases) {
    // The median needs the lengths in order, but the caller's array must not be sorted for it;
    // this copy is compared after the call.
    const std::vector<std::uint32_t> before = c.lengths;
    SegmentStats stats;
    ASSERT_TRUE(
        ComputeSegmentStats(c.lengths.data(), static_cast<std::uint32_t>(c.lengths.size()), stats));
    EXPECT_EQ(stats.nCount, c.expected.nCount);
    EXPECT_EQ(stats.nMax, c.expected.nMax);
    EXPECT_EQ(stats.nMin, c.expected.nMin);
    EXPECT_EQ(stats.fMedian, c.expected.fMedian);
    EXPECT_EQ(c.lengths, before) << "the run's own array keeps its order";
  }
}

}  // namespace
