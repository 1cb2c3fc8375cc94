// The run's progress gathered into the progress line: the stage, each
// running target's share, the elapsed time and a name, fitted to the
// terminal.
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <string>

using namespace zentor;  // the batch names under test

namespace {

using zentor::cli::ApplyProgress;
using zentor::cli::FormatProgressLine;
using zentor::cli::ProgressState;

RunProgress Source(const char* pszName) {
  return RunProgress::Source(pszName);
}

// nTarget counts from zero while the progress line counts from one, so Target(1, 6, ...) is shown
// as [2/6]. The argument order differs from RunProgress::Target, which takes the name first.
RunProgress Target(long nTarget, long nTargets, const char* pszName, int nComparer = 0) {
  return RunProgress::Target(pszName, nTarget, nTargets, nComparer);
}

// Takes the progress by value and returns the altered copy, so a call can wrap Source() or
// Target() directly. bWork has to be set along with the work.
RunProgress With(RunProgress progress, WorkStage eStage, std::uint64_t nDone,
                 std::uint64_t nTotal) {
  progress.bWork = true;
  progress.work = {eStage, nDone, nTotal, 0.15};
  return progress;
}

// One state is carried through the whole run, so each expectation depends on the calls before it.
// A negative percentage means that no share is known yet; 300 of 1000 then gives 30.
TEST(ProgressState, FollowsTheStagesOfARun) {
  ProgressState state;
  ApplyProgress(Source("/data/source.bin"), state);
  EXPECT_EQ(state.stage, ProgressState::Stage::kSource);
  EXPECT_EQ(state.strSource, "/data/source.bin");
  EXPECT_LT(state.dSourcePercent, 0.0);
  ApplyProgress(With(Source("/data/source.bin"), WorkStage::kPreparing, 300, 1000), state);
  EXPECT_EQ(state.dSourcePercent, 30.0);

  ApplyProgress(Target(1, 6, "sub/notes (old).txt"), state);
  EXPECT_EQ(state.stage, ProgressState::Stage::kComparing);
  ASSERT_EQ(state.running.size(), 1u);
  EXPECT_EQ(state.running[0].nFile, 2);
  EXPECT_EQ(state.nFiles, 6);
  EXPECT_EQ(state.running[0].strName, "sub/notes (old).txt");
  EXPECT_LT(state.running[0].dPercent, 0.0);

  ApplyProgress(With(Target(1, 6, "sub/notes (old).txt"), WorkStage::kWalking, 40, 100), state);
  EXPECT_EQ(state.running[0].dPercent, 40.0);
  // Matching at 1 of 2 would be 50 percent; the 40 from the walking stage has to stay.
  ApplyProgress(With(Target(1, 6, "sub/notes (old).txt"), WorkStage::kMatching, 1, 2), state);
  EXPECT_EQ(state.running[0].dPercent, 40.0) << "only the exact pass's share is shown";

  // The same comparer (0 by default) moves on to another file, so its entry is replaced and not
  // joined by a second one.
  ApplyProgress(Target(2, 6, "b.txt"), state);
  EXPECT_EQ(state.running[0].nFile, 3);
  EXPECT_EQ(state.running[0].strName, "b.txt");
  EXPECT_LT(state.running[0].dPercent, 0.0) << "a new file starts without a percentage";

  ApplyProgress(RunProgress{}, state);
  EXPECT_EQ(state.stage, ProgressState::Stage::kIdle);
  EXPECT_TRUE(state.running.empty());
}

// Without a percentage the source stage closes the gap, whereas a target keeps six blank columns
// for it, so the time does not shift once a share arrives. Hours appear when needed: 3725 seconds
// are 1:02:05.
TEST(FormatProgressLine, ShowsFilePercentTimeAndName) {
  ProgressState state;
  EXPECT_EQ(FormatProgressLine(state, 5, 80), "");
  ApplyProgress(Source("src.bin"), state);
  EXPECT_EQ(FormatProgressLine(state, 3, 80), "Reading source  0:03  src.bin");
  ApplyProgress(With(Source("src.bin"), WorkStage::kPreparing, 420, 1000), state);
  EXPECT_EQ(FormatProgressLine(state, 3, 80), "Reading source   42%  0:03  src.bin");
  ApplyProgress(Target(1, 6, "sub/notes.txt"), state);
  EXPECT_EQ(FormatProgressLine(state, 72, 80), "[2/6]        1:12  sub/notes.txt");
  ApplyProgress(With(Target(1, 6, "sub/notes.txt"), WorkStage::kWalking, 2, 5), state);
  EXPECT_EQ(FormatProgressLine(state, 3725, 80), "[2/6]   40%  1:02:05  sub/notes.txt");
}

// Comparers keep their own places: news from comparer 0 leaves the 7 percent of comparer 1 alone,
// and when comparer 0 takes the fourth file, [4/6] stands before [3/6].
TEST(FormatProgressLine, ShowsEveryRunningTargetWithSeveralComparers) {
  ProgressState state;
  ApplyProgress(Target(1, 6, "a.txt", 0), state);
  ApplyProgress(With(Target(2, 6, "b.txt", 1), WorkStage::kWalking, 7, 100), state);
  ApplyProgress(With(Target(1, 6, "a.txt", 0), WorkStage::kWalking, 40, 100), state);
  EXPECT_EQ(FormatProgressLine(state, 12, 80), "[2/6]   40%  [3/6]    7%  0:12  a.txt");
  ApplyProgress(Target(3, 6, "c.txt", 0), state);
  EXPECT_EQ(FormatProgressLine(state, 12, 80), "[4/6]        [3/6]    7%  0:12  c.txt");
}

// The last column stays free, so 40 columns give 39 characters: 21 for number, blanks and time,
// then 18 for the name, which loses its start and keeps the file name. At 10 columns the line is
// simply cut after 9.
TEST(FormatProgressLine, FitsTheTerminal) {
  ProgressState state;
  ApplyProgress(Target(9, 12, "a/very/long/folder/name/and/the/file.txt"), state);
  const std::string strLine = FormatProgressLine(state, 0, 40);
  EXPECT_EQ(strLine, "[10/12]        0:00  ...nd/the/file.txt");
  EXPECT_EQ(strLine.size(), 39u);
  EXPECT_EQ(FormatProgressLine(state, 0, 10), "[10/12]  ");
  EXPECT_EQ(FormatProgressLine(state, 0, 0), "");
}

TEST(FormatProgressLine, ControlCharactersInNamesAreNotSent) {
  ProgressState state;
  // ESC ]0; up to BEL is the sequence that sets a terminal's title; with both control characters
  // replaced it is plain text.
  ApplyProgress(Target(0, 1, "bad\x1b]0;title\x07.txt"), state);
  EXPECT_EQ(FormatProgressLine(state, 0, 80), "[1/1]        0:00  bad?]0;title?.txt");
}

}  // namespace
