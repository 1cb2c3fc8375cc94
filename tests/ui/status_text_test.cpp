// The status line's words for where a run stands: the texts the desktop
// program has always shown, now made from the run's numbers.
#include "ui/status_text.h"

#include <gtest/gtest.h>

using zentor::RunProgress;
using zentor::WorkProgress;
using zentor::WorkStage;

namespace {

RunProgress Target(long nTarget, long nTargets, const char* pszName) {
  return RunProgress::Target(pszName, nTarget, nTargets);
}

RunProgress With(RunProgress progress, const WorkProgress& work) {
  progress.bWork = true;
  progress.work = work;
  return progress;
}

TEST(RunStatusText, WordsEveryStage) {
  const struct {
    RunProgress progress;
    const char* pszText;
  } cases[] = {
      {RunProgress{}, ""},
      {RunProgress::Source("/d/src.bin"), "Processing /d/src.bin"},
      {With(RunProgress::Source("/d/src.bin"), {WorkStage::kPreparing, 420, 1000}),
       "Processing /d/src.bin : 42% complete"},
      {Target(1, 7, "a.bin"), "Comparing 2 of 7 (a.bin) "},
      {With(Target(1, 7, "a.bin"), {WorkStage::kWalking, 2, 5, 0.15}),
       "Comparing 2 of 7 (a.bin)  : 40% complete, cc=0.15000"},
      {With(Target(0, 1, "b.bin"), {WorkStage::kWalking, 1, 200, 0.0}),
       "Comparing 1 of 1 (b.bin)  :  0% complete, cc=0.00000"},
      // Matching has no words of its own: the text stays as it was.
      {With(Target(1, 7, "a.bin"), {WorkStage::kMatching, 1, 2}), "Comparing 2 of 7 (a.bin) "},
      // A name that holds the marker is shown as it is.
      {With(Target(0, 1, "x :y"), {WorkStage::kWalking, 1, 2, 0.5}),
       "Comparing 1 of 1 (x :y)  : 50% complete, cc=0.50000"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunStatusText(c.progress), c.pszText);
}

}  // namespace
