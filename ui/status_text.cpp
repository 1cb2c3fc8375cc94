// Wording the run's progress for the status line.
#include "ui/status_text.h"

#include "support/format_text.h"

using zentor::FormatText;
using zentor::RunProgress;
using zentor::WorkStage;

std::string RunStatusText(const RunProgress& progress) {
  switch (progress.eStage) {
    case RunProgress::Stage::kIdle:
      return std::string();
    case RunProgress::Stage::kSource:
      if (!progress.bWork) return FormatText("Processing %s", progress.pszName);
      // Share() is a fraction: 0.256 shows as "26%", and 0.05 as " 5%", padded to two places.
      return FormatText("Processing %s : %2.0lf%% complete", progress.pszName,
                        progress.work.Share() * 100.0);
    case RunProgress::Stage::kTarget:
      break;
  }
  // nTarget counts from 0, so the first of 12 targets reads "Comparing 1 of 12".
  std::string strText = FormatText("Comparing %ld of %ld (%s) ", progress.nTarget + 1,
                                   progress.nTargets, progress.pszName);
  // Only the walking stage adds its share and cc; in other stages the line ends after the name.
  if (progress.bWork && progress.work.eStage == WorkStage::kWalking) {
    strText += FormatText(" : %2.0lf%% complete, cc=%7.5lf", progress.work.Share() * 100.0,
                          progress.work.dCc);
  }
  return strText;
}
