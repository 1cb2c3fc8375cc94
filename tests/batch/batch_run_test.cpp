// Whole runs on real files: the rows of every kind of target, the header, the
// stop and skip protocol at each stage, and the runs that make no report.
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "batch/outcome_words.h"
#include "support/text_string.h"
#include "tests/batch/window_size_of.h"
#include "tests/platform/scratch_folder.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor_test::ScratchFolder;

// A file that cannot be opened gives an empty list, since the first getline fails; callers
// therefore check the line count or index with at(). A final newline adds no empty last line.
std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Joined by the program's own JoinPath, so that a path expected inside a message has the separator
// the run would put there. The return makes a std::string copy before the local path goes out of
// scope.
std::string Join(const std::string& folder, const std::string& name) {
  CTextString path;
  path.JoinPath(folder.c_str(), name.c_str());
  return path.m_pszData;
}

// Where the run stands, in a few words: the stage and its subject.
std::string StageText(const RunProgress& progress) {
  // Target numbers count from 0 in the progress and from 1 in the text: nTarget 0 of nTargets 7
  // gives "Comparing 1 of 7 (same.txt) ", and the trailing space belongs to what the tests
  // compare. The idle stage falls through to the empty string.
  switch (progress.eStage) {
    case RunProgress::Stage::kSource:
      return std::string("Processing ") + progress.pszName;
    case RunProgress::Stage::kTarget:
      return "Comparing " + std::to_string(progress.nTarget + 1) + " of " +
             std::to_string(progress.nTargets) + " (" + progress.pszName + ") ";
    case RunProgress::Stage::kIdle:
      break;
  }
  return std::string();
}

// A host that records what the run tells it; hooks let a test act at a point.
class RecordingHost : public CRunHost {
 public:
  void ShowProgress(const RunProgress& progress) override {
    const std::string strText = StageText(progress);
    {
      // The lock covers the recording alone and is released before the hook runs, so a hook may
      // call Text(), which takes the same non-recursive mutex, without a deadlock.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_strStatus = strText;
      // Work reports are kept apart, so that the status list holds the announcements alone and a
      // test can rely on its first entries being the source and the first target, however often
      // the engine reports.
      if (!progress.bWork) m_statusTexts.push_back(strText);
      if (progress.bWork) m_work.push_back(progress.work);
    }
    // The hook also runs for work reports, so it can be called again with the same text; what it
    // does must bear repeating, as setting a request flag does.
    if (m_onStatus) m_onStatus(strText);
  }
  void ShowMessage(const char* pszText) override { m_messages.push_back(pszText); }
  void OpenReport(const char* pszPath) override { m_opened.push_back(pszPath); }
  void RunFinished() override { ++m_nFinished; }
  void ReportCreated(const char* pszPath) override { m_created.push_back(pszPath); }
  void ComparisonsStarting(const RunHeader& header) override {
    ++m_nStarting;
    m_headers.push_back(header);
  }
  void RowRuns(long nIndex, const BatchRow&, std::vector<SharedRun>& runs,
               std::vector<SharedSpan>&) override {
    // The runs arrive by non-const reference and are copied here, so the record does not depend on
    // what the caller later does with its vector.
    m_runs.emplace_back(nIndex, runs);
  }
  void RowWritten(long nIndex, long, const BatchRow& row) override {
    // The row is stored before the hook is called, so a hook that changes files or raises a flag
    // acts when this row is already recorded.
    m_rows.push_back(row);
    if (m_onRow) m_onRow(nIndex);
  }
  // Returns a copy made under the lock, because a test may poll this from a second thread while
  // the run is still reporting progress.
  std::string Text() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strStatus;
  }

  // Guards the status text, the list of status texts and the work reports. The other records are
  // written without it, so tests read them once Run has returned.
  std::mutex m_mutex;
  std::string m_strStatus;
  std::vector<std::string> m_statusTexts, m_messages, m_opened, m_created;
  std::vector<WorkProgress> m_work;  // the engine's reports, in order
  std::vector<BatchRow> m_rows;
  std::vector<std::pair<long, std::vector<SharedRun>>> m_runs;  // each row's, as handed on
  std::atomic<int> m_nFinished{0};
  int m_nStarting = 0;
  std::vector<RunHeader> m_headers;
  std::function<void(const std::string&)> m_onStatus;
  std::function<void(long)> m_onRow;
};

// Each test gets its own job, flags, host and scratch folder. Within one test they are shared by
// every call of Run, so the host's records add up over the runs unless the test clears them.
class BatchRun : public testing::Test {
 public:
  void SetUp() override {
    // The fixed seed gives the same 20000 letters in each test. They run from 'a' to 'z', so
    // filler made of '#' cannot match any of the source, and a stretch of 64 random letters has
    // practically no second place in it.
    std::mt19937 rng(5);
    m_source.resize(20000);
    for (auto& c : m_source) c = static_cast<char>('a' + rng() % 26);
    m_sourcePath = m_folder / "source.txt";
    zentor_test::WriteFile(m_sourcePath, m_source);
    m_dir = (m_folder.Path() / "targets").string();
    std::filesystem::create_directories(m_dir);
    m_job.strSourceFile = m_sourcePath;
    m_job.strDirectory = m_dir;
    m_job.window = zentor_test::WindowSizeOf(64);
    m_job.strReportPath = m_folder / "report.txt";
  }

  // Writes the file and lists it in one step, so the order of these calls is the order of the
  // rows. A test that wants a target without a file pushes the name into the job itself.
  void Target(const std::string& name, const std::string& content) {
    zentor_test::WriteFile(Join(m_dir, name), content);
    m_job.astrSelectedFiles.push_back(name);
  }

  // A stop request is still set when the run returns, so a test that runs again after one has to
  // clear the flags first.
  BatchOutcome Run() { return RunBatch(m_job, m_flags, m_host); }
  std::vector<std::string> Rows() {
    std::vector<std::string> lines = ReadLines(m_job.strReportPath);
    // The header takes nine lines and the rows follow. With nine lines or fewer the list is empty,
    // which also keeps begin() + 9 from passing the end.
    return lines.size() > 9 ? std::vector<std::string>(lines.begin() + 9, lines.end())
                            : std::vector<std::string>{};
  }
  std::vector<std::string> Fields(const std::string& row) {
    std::vector<std::string> fields;
    std::stringstream stream(row);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    // getline yields nothing after a final tab, so an empty last field is put back: "a\tb\t" gives
    // "a", "b" and "". Without this a row with an empty msg column would have nine fields instead
    // of ten.
    if (!row.empty() && row.back() == '\t') fields.push_back("");
    return fields;
  }

  ScratchFolder m_folder;
  std::string m_source, m_sourcePath, m_dir;
  BatchJob m_job;
  CRequestFlags m_flags;
  RecordingHost m_host;
};

// Five targets that can be read, each with a different amount in common with the source, then two
// that cannot. The failures come last but do not change the outcome of the run, which still
// completes.
TEST_F(BatchRun, RowsForEveryKindOfTarget) {
  Target("same.txt", m_source);
  Target("half.txt", m_source.substr(0, 10000) + std::string(10000, '#'));
  Target("other.txt", std::string(5000, '#'));
  Target("empty.txt", "");
  // 63 bytes is one less than the window of 64, the longest file that counts as too short.
  Target("short.txt", m_source.substr(0, 63));
  m_job.astrSelectedFiles.push_back("missing.txt");
  m_job.astrSelectedFiles.push_back(".");  // the folder itself
  EXPECT_EQ(Run(), BatchOutcome::kCompleted);

  const std::vector<std::string> lines = ReadLines(m_job.strReportPath);
  // Nine header lines and seven rows. It is an ASSERT because the lines are indexed without a
  // check from here on.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "=== Morvane ===");
  EXPECT_EQ(lines[1], "Zentor");
  EXPECT_EQ(lines[2], "ComparisonWindowSize\t64");
  EXPECT_EQ(lines[3], "QuickFilter\t0.00");
  EXPECT_EQ(lines[4], "SourceFileToCompare\t" + m_sourcePath);
  EXPECT_EQ(lines[5], "SourceFileToCompareLen\t20000");
  EXPECT_EQ(lines[6], "DirectoryToCompare\t" + m_dir);
  EXPECT_EQ(lines[7], "NumberOfFilesToCompare\t7");
  EXPECT_EQ(lines[8], "File\tLen\tcc\tcc_quick\ttime(ms)\tnseg\tmax_seg\tmin_seg\tmed_seg\tmsg");

  const auto row = [&](std::size_t k) { return Fields(lines[9 + k]); };
  const auto expect = [&](std::size_t k, std::vector<std::string> want) {
    std::vector<std::string> got = row(k);
    // A failed ASSERT inside the lambda leaves the lambda only: it protects got[4] below, and the
    // checks of the other rows still run.
    ASSERT_EQ(got.size(), 10u) << lines[9 + k];
    got[4] = "t";  // the time varies
    EXPECT_EQ(got, want) << lines[9 + k];
  };
  expect(0, {"same.txt", "20000", "1.0000", "1.0000", "t", "1", "20000", "20000", "20000.0", ""});
  EXPECT_EQ(row(1)[0], "half.txt");
  // One run of 10000 bytes gives 9936 / 19936 = 0.49839, which the report rounds to four places.
  EXPECT_EQ(row(1)[2], "0.4984");  // (10000 - 64) / (20000 - 64)
  EXPECT_EQ(row(1)[5], "1");
  EXPECT_EQ(row(1)[6], "10000");
  expect(2, {"other.txt", "5000", "0.0000", "0.0000", "t", "0", "0", "0", "0.0", ""});
  const std::string tooShort = "File size is less than compare window size.";
  // A target shorter than the window has a cc of 0 but empty segment columns, while other.txt
  // above, which was really searched, shows zeros there.
  expect(3, {"empty.txt", "0", "0.0000", "0.0000", "t", "", "", "", "", tooShort});
  expect(4, {"short.txt", "63", "0.0000", "0.0000", "t", "", "", "", "", tooShort});
  // The 1.0000 under cc_quick is not a result here: the row's bQuickComputed is false, as checked
  // below. Code that reads rows has to ask the flag and not the number.
  expect(5, {"missing.txt", "0", "-1.0000", "1.0000", "t", "", "", "", "",
             "Unable to open file: " + Join(m_dir, "missing.txt")});
  expect(6, {".", "0", "-1.0000", "1.0000", "t", "", "", "", "",
             "Unable to open file: " + Join(m_dir, ".")});

  // Only the targets that could not be read count as not compared; they
  // have no cc_quick and no length, and the system's reason why.
  std::vector<bool> failed, quick, length;
  std::vector<RowStatus> statuses;
  std::vector<std::string> reasons;
  for (const BatchRow& r : m_host.m_rows) {
    failed.push_back(r.status == RowStatus::kFailed);
    quick.push_back(r.bQuickComputed);
    length.push_back(HasLength(r));
    statuses.push_back(r.status);
    reasons.push_back(r.strSystemReason);
  }
  EXPECT_EQ(failed, (std::vector<bool>{false, false, false, false, false, true, true}));
  EXPECT_EQ(quick, (std::vector<bool>{true, true, true, true, true, false, false}));
  EXPECT_EQ(length, quick);
  const RowStatus compared = RowStatus::kCompared, failedStatus = RowStatus::kFailed;
  EXPECT_EQ(statuses, (std::vector<RowStatus>{compared, compared, compared, compared, compared,
                                              failedStatus, failedStatus}));
  // The expected reasons are taken from strerror, since their wording depends on the C library.
  // The folder gives a different error from the missing file although both rows carry the same
  // message.
  EXPECT_EQ(reasons, (std::vector<std::string>{"", "", "", "", "", std::strerror(ENOENT),
                                               std::strerror(EISDIR)}));

  EXPECT_EQ(m_host.m_opened, std::vector<std::string>{m_job.strReportPath});
  EXPECT_TRUE(m_host.m_messages.empty()) << "each target's message stays in its row";
  // The status went through the source and each target, so an empty text now shows that the last
  // report cleared it.
  EXPECT_EQ(m_host.Text(), "");
  EXPECT_EQ(m_host.m_nFinished, 1);
  EXPECT_EQ(m_host.m_statusTexts[0], "Processing " + m_sourcePath);
  EXPECT_EQ(m_host.m_statusTexts[1], "Comparing 1 of 7 (same.txt) ");
  // The source's preparation reports its share, from nothing to all of it.
  ASSERT_FALSE(m_host.m_work.empty());
  EXPECT_EQ(m_host.m_work.front().eStage, WorkStage::kPreparing);
  EXPECT_EQ(m_host.m_work.front().nDone, 0u);
  std::uint64_t nLastDone = 0;
  for (const WorkProgress& work : m_host.m_work) {
    // The reports of the source's preparation come first; the loop ends at the first report of
    // another stage, whose count would start afresh and break the rising order checked here.
    if (work.eStage != WorkStage::kPreparing) break;
    EXPECT_GE(work.nDone, nLastDone);
    nLastDone = work.nDone;
  }
  EXPECT_EQ(nLastDone, m_host.m_work.front().nTotal);
}

// Pieces of the source in another order, so that the exact pass finds the
// runs out of source order; the host gets them by source offset, with the
// lengths behind the row's statistics, from one job as from several.
TEST_F(BatchRun, KeptRunsComeWithTheirRowsBySourceOffset) {
  // The '#' between the pieces occurs nowhere in the source, so no run can extend past its own
  // piece.
  const std::string pieces = m_source.substr(15000, 3000) + "#" + m_source.substr(2000, 500) + "#" +
                             m_source.substr(9000, 2000) + "#" + m_source.substr(12000, 100);
  Target("pieces.txt", pieces);
  Target("same.txt", m_source);
  Target("other.txt", std::string(5000, '#'));
  Target("short.txt", "abc");
  // Each run is source offset, target offset and length. The target offsets add up the pieces and
  // separators before them: 3000 + 1 = 3001, then 3001 + 500 + 1 = 3502, then 3502 + 2000 + 1 =
  // 5503. The targets with nothing in common still get an entry, an empty one.
  const std::vector<std::vector<SharedRun>> want = {
      {{2000, 3001, 500}, {9000, 3502, 2000}, {12000, 5503, 100}, {15000, 0, 3000}},
      {{0, 0, 20000}},
      {},
      {}};
  for (const int nJobs : {1, 3}) {
    SCOPED_TRACE(nJobs);
    m_host.m_runs.clear();
    m_host.m_rows.clear();
    m_job.nJobs = nJobs;
    m_job.bKeepRuns = true;
    ASSERT_EQ(Run(), BatchOutcome::kCompleted);
    ASSERT_EQ(m_host.m_runs.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      // The index must match the position with three jobs as well, so the runs reach the host in
      // list order whichever comparison ends first.
      EXPECT_EQ(m_host.m_runs[k].first, static_cast<long>(k));
      EXPECT_EQ(m_host.m_runs[k].second, want[k]) << k;
    }
    EXPECT_EQ(m_host.m_rows[0].segments.nCount, 4u);
    EXPECT_EQ(m_host.m_rows[0].segments.nMax, 3000u);
    EXPECT_EQ(m_host.m_rows[0].segments.nMin, 100u);
  }
  m_host.m_runs.clear();
  m_job.bKeepRuns = false;
  ASSERT_EQ(Run(), BatchOutcome::kCompleted);
  EXPECT_TRUE(m_host.m_runs.empty()) << "runs are handed on only when the job keeps them";
}

// Which numbers of a row are results: cc once the exact pass ran (partial
// when a stop or skip cut it short), the length once the file was opened.
TEST(BatchRowNumbers, WhatIsKnownAndWhatIsPartial) {
  // Rows filled in by hand, since the status alone does not decide. A stopped row with cc 0.0024
  // has a partial result, while one with -1 has none and is not partial. A length of 0 is known
  // for a compared file but unknown for a failed one, and a failed row with length 100 was opened.
  const struct {
    const char* pszWhat;
    RowStatus status;
    double dCc;
    std::uint32_t nLength;
    bool bCc, bPartial, bLength;
  } cases[] = {
      {"compared", RowStatus::kCompared, 0.25, 100, true, false, true},
      {"compared, shorter than the window", RowStatus::kCompared, 0.0, 0, true, false, true},
      {"filtered", RowStatus::kFiltered, -1.0, 100, false, false, true},
      {"stopped in the exact pass", RowStatus::kStopped, 0.0024, 100, true, true, true},
      {"skipped in the exact pass", RowStatus::kSkipped, 0.5, 100, true, true, true},
      {"stopped before the exact pass", RowStatus::kStopped, -1.0, 100, false, false, true},
      {"could not be opened", RowStatus::kFailed, -1.0, 0, false, false, false},
      {"no memory for it", RowStatus::kFailed, -1.0, 100, false, false, true},
      {"no number", RowStatus::kCompared, std::nan(""), 100, false, false, true},
  };
  for (const auto& c : cases) {
    BatchRow row;
    row.status = c.status;
    row.dCc = c.dCc;
    row.nLength = c.nLength;
    EXPECT_EQ(HasCc(row), c.bCc) << c.pszWhat;
    EXPECT_EQ(IsPartial(row), c.bPartial) << c.pszWhat;
    EXPECT_EQ(HasLength(row), c.bLength) << c.pszWhat;
  }
  // NaN marks a share that was not computed, which keeps it apart from a true share of 0. It has
  // to be tested with isnan, as NaN is unequal even to itself.
  const BatchRow fresh;
  EXPECT_TRUE(std::isnan(fresh.dSrcShared) && std::isnan(fresh.dTgtShared))
      << "shares are not computed until the comparison gives them";
}

// A target of '#' has a quick coefficient of 0, below the filter of 0.5, so the exact pass is left
// out. Its cc is then -1, meaning not computed, where the same file without a filter gets a cc of
// 0.
TEST_F(BatchRun, QuickFilteredTargetGetsAShortRow) {
  Target("other.txt", std::string(5000, '#'));
  m_job.dQuickFilter = 0.5;
  EXPECT_EQ(Run(), BatchOutcome::kCompleted);
  const std::vector<std::string> f = Fields(Rows().at(0));
  EXPECT_EQ(f[2], "-1.0000");
  EXPECT_EQ(f[3], "0.0000");
  // The five fields are joined so that one comparison shows that each is empty.
  EXPECT_EQ(f[5] + f[6] + f[7] + f[8] + f[9], "");
  ASSERT_EQ(m_host.m_rows.size(), 1u);
  EXPECT_EQ(m_host.m_rows[0].status, RowStatus::kFiltered);
  // The quick value is a real result here, unlike the one in the row of a file that could not be
  // opened.
  EXPECT_TRUE(m_host.m_rows[0].bQuickComputed);
  EXPECT_FALSE(HasCc(m_host.m_rows[0]));
}

TEST_F(BatchRun, RunsThatMakeNoReport) {
  // Set-up and message are functions of the fixture because the paths they need exist only once
  // the scratch folder does.
  struct Case {
    const char* what;
    std::function<void(BatchRun&)> setUp;
    BatchOutcome outcome;
    std::function<std::string(BatchRun&)> message;
  };
  const Case cases[] = {
      {"empty selection", [](BatchRun& t) { t.m_job.astrSelectedFiles.clear(); },
       BatchOutcome::kNothingSelected,
       [](BatchRun&) { return std::string("You must select at least one file to process."); }},
      {"missing source", [](BatchRun& t) { t.m_job.strSourceFile = t.m_folder / "nope"; },
       BatchOutcome::kSourceFailed,
       [](BatchRun& t) { return "Unable to open file: " + t.m_folder / "nope"; }},
      {"window larger than the source",
       [](BatchRun& t) { t.m_job.window = zentor_test::WindowSizeOf(20001); },
       BatchOutcome::kSourceFailed,
       [](BatchRun& t) {
         return "Comparison window size is too big for the selected file: " + t.m_sourcePath;
       }},
      {"source of 2 GiB",
       [](BatchRun& t) {
         const std::string path = t.m_folder / "huge.bin";
         zentor_test::WriteFile(path, "x");
         // 2^31 bytes is one more than a signed 32-bit length can hold. The 1 is widened before
         // the shift, which would not fit an int. Resizing sets the length without writing that
         // much data.
         std::filesystem::resize_file(path, std::uintmax_t{1} << 31);  // sparse
         t.m_job.strSourceFile = path;
       },
       BatchOutcome::kSourceFailed,
       [](BatchRun& t) {
         return "File is too large to compare (2 GiB or more): " + t.m_folder / "huge.bin";
       }},
      {"stop before the run", [](BatchRun& t) { t.m_flags.RequestStop(); },
       BatchOutcome::kStoppedEarly, [](BatchRun&) { return std::string("Stop requested"); }},
      {"skip before the run", [](BatchRun& t) { t.m_flags.RequestSkip(); },
       BatchOutcome::kStoppedEarly, [](BatchRun&) { return std::string("Stop requested"); }},
  };
  for (const Case& c : cases) {
    BatchRun& t = *this;
    // Each case changes one thing, so everything a case may have changed is put back first. The
    // file a.txt is not created: these runs have to end before any target is opened.
    t.m_job.astrSelectedFiles = {"a.txt"};
    t.m_job.strSourceFile = t.m_sourcePath;
    t.m_job.window = zentor_test::WindowSizeOf(64);
    // Without this the stop requested by one case would still be set in the next, and the skip
    // case would pass for the wrong reason.
    t.m_flags.Clear();
    t.m_host.m_messages.clear();
    t.m_host.m_opened.clear();
    c.setUp(t);
    EXPECT_EQ(Run(), c.outcome) << c.what;
    EXPECT_EQ(m_host.m_messages, std::vector<std::string>{c.message(t)}) << c.what;
    EXPECT_FALSE(std::filesystem::exists(m_job.strReportPath)) << c.what;
    EXPECT_TRUE(m_host.m_opened.empty()) << c.what;
    EXPECT_EQ(m_host.Text(), "") << c.what;
  }
  // Six cases and six calls: a run that is refused or stopped early also tells the host that it
  // has finished, exactly once.
  EXPECT_EQ(m_host.m_nFinished, 6);
  EXPECT_EQ(m_host.m_nStarting, 0) << "no comparison started";
}

// A source of exactly one window has no window start to measure: refused as
// too short, where its coefficients would be 0 / 0; one byte more is compared.
TEST_F(BatchRun, WindowMustBeShorterThanTheSource) {
  Target("same.txt", m_source);
  m_job.window = zentor_test::WindowSizeOf(20000);
  EXPECT_EQ(Run(), BatchOutcome::kSourceFailed);
  EXPECT_EQ(m_host.m_messages,
            std::vector<std::string>{"Comparison window size is too big for the selected file: " +
                                     m_sourcePath});
  EXPECT_FALSE(std::filesystem::exists(m_job.strReportPath));
  // The divisor is now 20000 - 19999 = 1, the smallest that can be measured, and the identical
  // target shares that single start: 1 / 1 = 1.0000.
  m_job.window = zentor_test::WindowSizeOf(19999);
  EXPECT_EQ(Run(), BatchOutcome::kCompleted);
  const std::vector<std::string> f = Fields(Rows().at(0));
  EXPECT_EQ(f[2], "1.0000");
  EXPECT_EQ(f[3], "1.0000");
}

TEST_F(BatchRun, ReportThatCannotBeCreated) {
  Target("same.txt", m_source);
  // The folder "missing" is not there and the run does not create it, so opening the report fails
  // although source and target are good.
  m_job.strReportPath = m_folder / "missing/report.txt";
  EXPECT_EQ(Run(), BatchOutcome::kReportFailed);
  EXPECT_EQ(m_host.m_messages,
            std::vector<std::string>{"Can't create output file: " + m_job.strReportPath});
  EXPECT_TRUE(m_host.m_rows.empty()) << "no target is compared";
}

// One file under several names is compared once: after its first row the
// file's bytes change, and every later name of it still gets the first row
// (time included), while a copy is compared on its own. Without the job's
// choice every name is compared anew and, one at a time, sees the change. A name of the
// source itself says so.
TEST_F(BatchRun, EachFileOnceRepeatsTheRowUnderEveryName) {
  // 13000 bytes in all, the same length as the content written over it later, so the size of the
  // file does not give the change away.
  const std::string half = m_source.substr(0, 10000) + std::string(3000, '#');
  for (const bool bOnce : {true, false}) {
    for (const int nJobs : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "once " << bOnce << ", jobs " << nJobs);
      // Each pass needs a fresh folder: create_hard_link fails on a name that exists, and the pass
      // before has overwritten a.txt. The source lies in the fixture's own folder and is
      // untouched.
      ScratchFolder targets;
      m_dir = targets.Path().string();
      m_job.strDirectory = m_dir;
      m_job.astrSelectedFiles.clear();
      Target("a.txt", half);
      Target("b-copy.txt", half);
      // The link is a second name for the very same file, while b-copy.txt has equal bytes in a
      // file of its own. That is the difference between a repeated row and a new comparison.
      std::filesystem::create_hard_link(Join(m_dir, "a.txt"), Join(m_dir, "a-link.txt"));
      m_job.astrSelectedFiles.push_back("a-link.txt");
      m_job.astrSelectedFiles.push_back("a.txt");
      std::filesystem::create_hard_link(m_sourcePath, Join(m_dir, "source-link.txt"));
      m_job.astrSelectedFiles.push_back("source-link.txt");
      m_job.astrSelectedFiles.push_back("source-link.txt");
      m_job.nJobs = nJobs;
      m_job.bKeepRuns = true;
      m_job.bOnceEachFile = bOnce;
      m_host.m_rows.clear();
      m_host.m_runs.clear();
      // Runs once the first row is written. The new bytes are seen through a-link.txt too, as it
      // names the same file, but not through b-copy.txt.
      m_host.m_onRow = [&](long nIndex) {
        if (nIndex == 0) zentor_test::WriteFile(Join(m_dir, "a.txt"), std::string(13000, '#'));
      };
      ASSERT_EQ(Run(), BatchOutcome::kCompleted);
      m_host.m_onRow = nullptr;
      ASSERT_EQ(m_host.m_rows.size(), 6u);
      const std::vector<BatchRow>& rows = m_host.m_rows;
      const std::vector<std::string> names = {"a.txt", "b-copy.txt",      "a-link.txt",
                                              "a.txt", "source-link.txt", "source-link.txt"};
      for (std::size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k].strFile, names[k]);
      // 10000 / 19936 is 0.5016, and the tolerance leaves room for the starts lost at the end of
      // the run, which bring the value down to about 0.498.
      EXPECT_NEAR(rows[0].dCc, 10000.0 / (20000 - 64), 0.01);
      EXPECT_EQ(rows[1].dCc, rows[0].dCc) << "a copy is compared and gives the same";
      // Rows 2 and 3 are the link and the second listing of a.txt, the two later names of the file
      // that changed.
      for (const std::size_t k : {std::size_t{2}, std::size_t{3}}) {
        if (bOnce) {
          EXPECT_EQ(rows[k].dCc, rows[0].dCc);
          // An equal time shows that the row was repeated and not measured again.
          EXPECT_EQ(rows[k].nTimeMs, rows[0].nTimeMs);
          EXPECT_EQ(rows[k].segments.nCount, rows[0].segments.nCount);
          EXPECT_EQ(m_host.m_runs[k].second, m_host.m_runs[0].second);
        } else if (nJobs == 1) {  // several jobs may have compared it before the change
          EXPECT_EQ(rows[k].dCc, 0.0) << "compared again after the change";
        }
      }
      // The linked source is an identical target, so cc is 1 with the choice or without it; what
      // differs is the message and the flag, on its first listing as on its second.
      for (const std::size_t k : {std::size_t{4}, std::size_t{5}}) {
        EXPECT_EQ(rows[k].dCc, 1.0);
        EXPECT_EQ(RowMessage(rows[k]), bOnce ? "Same file as the source" : "");
        EXPECT_EQ(rows[k].bSourceItself, bOnce);
        EXPECT_NE(rows[k].status, RowStatus::kFailed);
      }
      EXPECT_FALSE(rows[0].bSourceItself || rows[1].bSourceItself) << "nor a copy";
      const std::vector<std::string> report = Rows();
      ASSERT_EQ(report.size(), 6u);
      if (bOnce) {
        std::vector<std::string> first = Fields(report[0]);
        EXPECT_EQ(Fields(report[3]), first) << "the row repeated whole, time included";
        // Apart from the name, the row of the link must equal the first row field by field, so the
        // name is swapped before the comparison.
        first[0] = "a-link.txt";
        EXPECT_EQ(Fields(report[2]), first);
      }
      EXPECT_EQ(Fields(report[5]).back(), bOnce ? "Same file as the source" : "");
    }
  }
}

// The report written to a stream the caller keeps open, or not at all; the
// host gets the same rows either way.
TEST_F(BatchRun, ReportToAStreamOrNone) {
  Target("same.txt", m_source);
  Target("other.txt", std::string(5000, '#'));
  ASSERT_EQ(Run(), BatchOutcome::kCompleted);
  const std::vector<std::string> fileLines = ReadLines(m_job.strReportPath);
  std::filesystem::remove(m_job.strReportPath);

  const std::string streamPath = m_folder / "stream.txt";
  std::FILE* pStream = std::fopen(streamPath.c_str(), "w");
  ASSERT_NE(pStream, nullptr);
  m_job.pReportStream = pStream;
  // With a stream set this text is only a label: it is what ReportCreated receives below, in the
  // place of a path.
  m_job.strReportPath = "standard output";
  m_host.m_rows.clear();
  ASSERT_EQ(Run(), BatchOutcome::kCompleted);
  // Writing after the run fails if the run closed the stream, and the line has to come last in the
  // file, behind all that the run wrote.
  EXPECT_GE(std::fputs("after\n", pStream), 0) << "the stream stays open";
  std::fclose(pStream);
  std::vector<std::string> streamLines = ReadLines(streamPath);
  ASSERT_EQ(streamLines.size(), fileLines.size() + 1);
  EXPECT_EQ(streamLines.back(), "after");
  streamLines.pop_back();
  for (std::size_t k = 0; k < fileLines.size(); ++k) {
    if (k >= 9) continue;  // rows hold their times
    EXPECT_EQ(streamLines[k], fileLines[k]) << k;
  }
  EXPECT_EQ(Fields(streamLines[9])[2], "1.0000");
  EXPECT_EQ(m_host.m_created,
            (std::vector<std::string>{m_folder / "report.txt", "standard output"}));
  EXPECT_TRUE(m_host.m_opened.size() == 1) << "a stream is not handed on as a document";
  EXPECT_EQ(m_host.m_rows.size(), 2u);

  m_job.pReportStream = nullptr;
  m_job.strReportPath = m_folder / "none.txt";
  m_job.bWriteReport = false;
  m_host.m_rows.clear();
  m_host.m_created.clear();
  ASSERT_EQ(Run(), BatchOutcome::kCompleted);
  EXPECT_FALSE(std::filesystem::exists(m_job.strReportPath));
  EXPECT_TRUE(m_host.m_created.empty());
  // The host is not cleared of this count, so it covers the three runs of this test: to a file, to
  // a stream and without a report.
  EXPECT_EQ(m_host.m_nStarting, 3) << "the comparisons start with a report or without";
  EXPECT_EQ(m_host.m_opened.size(), 1u);
  ASSERT_EQ(m_host.m_rows.size(), 2u);
  EXPECT_EQ(m_host.m_rows[0].dCc, 1.0);
}

// A source handed over as bytes (read from a stream) gives the rows of the
// same source read from its file, and its name stands in the header and in
// its messages.
TEST_F(BatchRun, SourceHandedOverAsBytes) {
  Target("same.txt", m_source);
  Target("half.txt", m_source.substr(0, 10000));
  ASSERT_EQ(Run(), BatchOutcome::kCompleted);
  const std::vector<BatchRow> fromFile = m_host.m_rows;
  m_host.m_rows.clear();
  // There is no file of this name; once the bytes are given, the name only labels the source in
  // the report, the header and the messages.
  m_job.strSourceFile = "-";
  m_job.pSourceBytes =
      std::make_shared<const std::vector<std::uint8_t>>(m_source.begin(), m_source.end());
  ASSERT_EQ(Run(), BatchOutcome::kCompleted);
  ASSERT_EQ(m_host.m_rows.size(), fromFile.size());
  for (std::size_t k = 0; k < fromFile.size(); ++k) {
    EXPECT_EQ(m_host.m_rows[k].dCc, fromFile[k].dCc);
    EXPECT_EQ(m_host.m_rows[k].segments.nCount, fromFile[k].segments.nCount);
  }
  const std::vector<std::string> lines = ReadLines(m_job.strReportPath);
  EXPECT_EQ(Fields(lines.at(4)), (std::vector<std::string>{"SourceFileToCompare", "-"}));
  EXPECT_EQ(Fields(lines.at(5)), (std::vector<std::string>{"SourceFileToCompareLen", "20000"}));
  // The host's outputs get the header the report got, the length read included.
  ASSERT_EQ(m_host.m_headers.size(), 2u);
  // One header was recorded for each of the two runs, and the last belongs to the source given as
  // bytes.
  const RunHeader& header = m_host.m_headers.back();
  EXPECT_EQ(header.strSourceFile, "-");
  EXPECT_EQ(header.nSourceLength, 20000u);
  EXPECT_EQ(header.window.Bytes(), 64u);
  EXPECT_EQ(header.nFileCount, 2);
  EXPECT_EQ(header.strDirectory, m_dir);

  m_host.m_messages.clear();
  // 64 bytes against a window of 64, so the rule that the window must be shorter than the source
  // holds for bytes as it does for files.
  m_job.pSourceBytes = std::make_shared<const std::vector<std::uint8_t>>(64, 'x');
  EXPECT_EQ(Run(), BatchOutcome::kSourceFailed);
  EXPECT_EQ(m_host.m_messages,
            std::vector<std::string>{"Comparison window size is too big for the selected file: -"});
}

// Targets the host holds in memory, by their place in the list.
class CHeldTargets : public CTargetSource {
 public:
  // Returning false leaves the target to be read from the folder. On true, the caller gets a
  // pointer into m_held and no copy, so the map has to outlive the run and stay unchanged during
  // it. With two jobs, lookups may overlap, which a const find on an unchanging map allows.
  bool TargetBytes(long nIndex, HeldBytes& bytes) const override {
    const auto it = m_held.find(nIndex);
    if (it == m_held.end()) return false;
    bytes = HeldBytes{reinterpret_cast<const std::uint8_t*>(it->second.data()), it->second.size()};
    return true;
  }
  std::map<long, std::string> m_held;
};

// Targets held in memory and files in one list, a source held in memory or
// read from its file, one job or several: each row equals the row of the
// same bytes read from a file, and a file that fails mid-run has its row
// while the run goes on. A held target is never looked for as a file, even
// under the name of one, nor taken for a repeat of one.
TEST_F(BatchRun, TargetsHeldInMemoryGiveTheRowsOfFiles) {
  const std::vector<std::pair<std::string, std::string>> contents = {
      {"same.txt", m_source},
      {"half.txt", m_source.substr(0, 10000) + std::string(10000, '#')},
      {"short.txt", m_source.substr(0, 63)},
      {"missing.txt", ""},
      {"empty.txt", ""},
      {"pieces.txt", m_source.substr(15000, 3000) + "#" + m_source.substr(2000, 500)},
  };
  for (const auto& [name, content] : contents) {
    // missing.txt is listed but not written, so its row must be a failure in the middle of the
    // list, with other targets after it.
    if (name != "missing.txt")
      Target(name, content);
    else
      m_job.astrSelectedFiles.push_back(name);
  }
  m_job.bWriteReport = false;
  m_job.bKeepRuns = true;
  m_job.bOnceEachFile = true;
  ASSERT_EQ(Run(), BatchOutcome::kCompleted);
  // The rows and runs read from files are copied now as the standard for the later passes, which
  // clear the host before each run.
  const std::vector<BatchRow> fromFiles = m_host.m_rows;
  const auto fileRuns = m_host.m_runs;

  CHeldTargets held;
  // Index 3, missing.txt, is left out on purpose: it is looked for on disk and fails there among
  // the held targets.
  for (const long k : {0L, 2L, 4L, 5L})
    held.m_held[k] = contents[static_cast<std::size_t>(k)].second;
  // Held under the name of a file whose bytes differ from it.
  held.m_held[1] = contents[1].second;
  // The file now holds only '#', at the same length of 20000. If the run read it instead of the
  // held bytes, its cc would be 0 and not 0.4984.
  zentor_test::WriteFile(Join(m_dir, "half.txt"), std::string(20000, '#'));
  m_job.pTargetSource = &held;
  // The pass with the source from its file must come first, because the held source is set in the
  // job and not taken back.
  for (const bool bHeldSource : {false, true}) {
    for (const int nJobs : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "held source " << bHeldSource << ", jobs " << nJobs);
      m_job.nJobs = nJobs;
      if (bHeldSource) {
        m_job.strSourceFile = "<source>";
        m_job.sourceHeld =
            HeldBytes{reinterpret_cast<const std::uint8_t*>(m_source.data()), m_source.size()};
      }
      m_host.m_rows.clear();
      m_host.m_runs.clear();
      ASSERT_EQ(Run(), BatchOutcome::kCompleted);
      ASSERT_EQ(m_host.m_rows.size(), fromFiles.size());
      for (std::size_t k = 0; k < fromFiles.size(); ++k) {
        const BatchRow& row = m_host.m_rows[k];
        SCOPED_TRACE(row.strFile);
        EXPECT_EQ(row.strFile, contents[k].first);
        EXPECT_EQ(row.nLength, fromFiles[k].nLength);
        // Shares that were not computed are NaN, which would fail a plain equality check even when
        // both rows agree.
        const auto same = [](double a, double b) {
          return a == b || (std::isnan(a) && std::isnan(b));
        };
        EXPECT_TRUE(same(row.dCc, fromFiles[k].dCc));
        EXPECT_TRUE(same(row.dQuick, fromFiles[k].dQuick));
        EXPECT_TRUE(same(row.dSrcShared, fromFiles[k].dSrcShared));
        EXPECT_TRUE(same(row.dTgtShared, fromFiles[k].dTgtShared));
        EXPECT_EQ(row.status, fromFiles[k].status);
        EXPECT_EQ(RowMessage(row), RowMessage(fromFiles[k]));
        EXPECT_EQ(row.strSystemReason, fromFiles[k].strSystemReason);
        EXPECT_EQ(m_host.m_runs[k].second, fileRuns[k].second);
      }
      EXPECT_EQ(m_host.m_rows[3].status, RowStatus::kFailed);
      EXPECT_EQ(m_host.m_rows[3].strSystemReason, std::strerror(ENOENT));
    }
  }
  // A held source that is too short ends the run before any target.
  m_host.m_messages.clear();
  // The held bytes are cut to 64, the size of the window, by giving a shorter length over the same
  // buffer; m_source keeps owning it.
  m_job.sourceHeld = HeldBytes{reinterpret_cast<const std::uint8_t*>(m_source.data()), 64};
  EXPECT_EQ(Run(), BatchOutcome::kSourceFailed);
  EXPECT_EQ(m_host.m_messages,
            std::vector<std::string>{"Comparison window size is too big for the selected file: "
                                     "<source>"});
}

class BatchRunProtocol : public BatchRun {
 protected:
  void SetUp() override {
    // The base comes first, since it creates the folder the targets are written to.
    BatchRun::SetUp();
    Target("1.txt", m_source);
    Target("2.txt", m_source);
    Target("3.txt", m_source);
  }
  // Acts when the status line announces the comparison of file k.
  void OnComparing(int k, std::function<void()> act) {
    // The " of" closes the number, so that file 1 is not confused with file 10.
    const std::string prefix = "Comparing " + std::to_string(k) + " of";
    // Prefix and action are captured by value because the host keeps the hook after this function
    // has returned.
    m_host.m_onStatus = [prefix, act](const std::string& text) {
      if (text.rfind(prefix, 0) == 0) act();
    };
  }
};

// The request arrives as the second comparison is announced. That target still gets its row,
// marked as stopped, and the third is not started, so two rows remain. The message ends in a full
// stop here, unlike the "Stop requested" of a run ended before any comparison.
TEST_F(BatchRunProtocol, StopEndsTheRunAfterTheCurrentRow) {
  OnComparing(2, [this] { m_flags.RequestStop(); });
  EXPECT_EQ(Run(), BatchOutcome::kStopped);
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Fields(rows[1])[9], "Stop requested.");
  ASSERT_EQ(m_host.m_rows.size(), 2u);
  EXPECT_EQ(m_host.m_rows[0].status, RowStatus::kCompared);
  EXPECT_EQ(m_host.m_rows[1].status, RowStatus::kStopped);
  EXPECT_EQ(m_host.m_messages, std::vector<std::string>{"Stop requested."});
  EXPECT_EQ(m_host.m_opened.size(), 1u) << "the report with the rows so far is opened";
  EXPECT_EQ(m_flags.Word(), 1u) << "the run-finished step clears the flags, not the run";
}

// Both requests have the same effect: a skip that is followed by a stop before the run looks at
// the flags counts as a skip alone. The word is 0 afterwards, so neither request carries over and
// the third file is compared in full.
TEST_F(BatchRunProtocol, SkipGoesOnWithTheNextFile) {
  for (auto request :
       {std::function<void()>([this] { m_flags.RequestSkip(); }), std::function<void()>([this] {
          m_flags.RequestSkip();
          m_flags.RequestStop();  // before the run reacts: still a skip
        })}) {
    m_host.m_messages.clear();
    m_host.m_rows.clear();
    OnComparing(2, request);
    EXPECT_EQ(Run(), BatchOutcome::kCompleted);
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Fields(rows[1])[9], "File skipped.");
    EXPECT_EQ(Fields(rows[1])[5], "") << "a short row";
    ASSERT_EQ(m_host.m_rows.size(), 3u);
    EXPECT_EQ(m_host.m_rows[1].status, RowStatus::kSkipped);
    EXPECT_EQ(m_host.m_rows[2].status, RowStatus::kCompared);
    EXPECT_EQ(Fields(rows[2])[2], "1.0000");
    EXPECT_TRUE(m_host.m_messages.empty());
    EXPECT_EQ(m_flags.Word(), 0u);
  }
}

// With no file left to go on to, a skip must not be taken for a stop: the outcome is still
// completed and no message is shown.
TEST_F(BatchRunProtocol, SkipOfTheLastFileEndsTheRunNormally) {
  OnComparing(3, [this] { m_flags.RequestSkip(); });
  EXPECT_EQ(Run(), BatchOutcome::kCompleted);
  EXPECT_EQ(Fields(Rows().at(2))[9], "File skipped.");
  EXPECT_TRUE(m_host.m_messages.empty());
}

// The stop comes after the first row is written, so there is no comparison to cut short: the row
// keeps its full cc, and the run ends before file 2 without a row for it.
TEST_F(BatchRunProtocol, StopAfterTheLastPollKeepsTheRow) {
  m_host.m_onRow = [this](long k) {
    if (k == 0) m_flags.RequestStop();
  };
  EXPECT_EQ(Run(), BatchOutcome::kStopped);
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Fields(rows[0])[2], "1.0000");
  EXPECT_TRUE(m_host.m_messages.empty()) << "no message box for an empty run message";
}

TEST_F(BatchRunProtocol, StopFromAnotherThreadDuringALongRun) {
  // 6 << 20 is 6291456 bytes, long enough for the stop to arrive while work is under way. Only the
  // source and 1.txt are replaced, as the run should not get past the first target.
  std::string big(6 << 20, '\0');
  std::mt19937 rng(9);
  for (auto& c : big) c = static_cast<char>(rng() % 4);
  zentor_test::WriteFile(m_sourcePath, big);
  zentor_test::WriteFile(Join(m_dir, "1.txt"), big);
  m_job.window = zentor_test::WindowSizeOf(16);
  std::thread stopper([this] {
    // The deadline keeps the test from hanging if no status ever appears; the stop is then
    // requested all the same.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_host.Text().empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    m_flags.RequestStop();
  });
  const BatchOutcome outcome = Run();
  // Joined before any ASSERT, since one that fails returns at once, and destroying a thread that
  // is still joinable ends the whole program.
  stopper.join();
  // The first status appears while the source is being processed, so timing decides where the stop
  // is noticed: before the comparisons, with no report, or in the first one, with a single stopped
  // row. Both are right, and each is checked for its own traces.
  ASSERT_TRUE(outcome == BatchOutcome::kStoppedEarly || outcome == BatchOutcome::kStopped);
  if (outcome == BatchOutcome::kStoppedEarly) {
    EXPECT_EQ(m_host.m_messages, std::vector<std::string>{"Stop requested"});
    EXPECT_FALSE(std::filesystem::exists(m_job.strReportPath));
  } else {
    EXPECT_EQ(Rows().size(), 1u);
    ASSERT_EQ(m_host.m_rows.size(), 1u);
    EXPECT_EQ(m_host.m_rows[0].status, RowStatus::kStopped);
  }
  EXPECT_EQ(m_host.m_nFinished, 1);
}

}  // namespace
