// Gathering the run's progress and writing the progress line.
#include "cli/progress.h"

#include <cstdio>

#include "report/printable_text.h"

namespace zentor::cli {

namespace {

// Below one hour the hours are left out and the minutes stay unpadded: 75 seconds give "1:15",
// while 3725 seconds give "1:02:05".
std::string ElapsedText(long nSeconds) {
  char szText[32];
  if (nSeconds >= 3600) {
    std::snprintf(szText, sizeof szText, "%ld:%02ld:%02ld", nSeconds / 3600, nSeconds / 60 % 60,
                  nSeconds % 60);
  } else {
    std::snprintf(szText, sizeof szText, "%ld:%02ld", nSeconds / 60, nSeconds % 60);
  }
  return szText;
}

// Gives four characters for shares up to 100, blanks when the share is below 0 (unknown), so the
// text after it does not shift once a share arrives.
std::string PercentText(double dPercent) {
  char szPercent[16] = "    ";
  if (dPercent >= 0.0) std::snprintf(szPercent, sizeof szPercent, "%3.0f%%", dPercent);
  return szPercent;
}

// Keeps one slot for each comparer. Coming from another stage, the whole state is reset first,
// which drops the source's name and share.
void ApplyTarget(const RunProgress& progress, ProgressState& state) {
  if (state.stage != ProgressState::Stage::kComparing) {
    state = ProgressState{};
    state.stage = ProgressState::Stage::kComparing;
  }
  state.nFiles = progress.nTargets;
  // A negative comparer number goes to slot 0. The list only grows during the stage; slots skipped
  // on the way keep nFile 0, which the progress line passes over.
  const auto nSlot = static_cast<std::size_t>(progress.nComparer > 0 ? progress.nComparer : 0);
  if (state.running.size() <= nSlot) state.running.resize(nSlot + 1);
  // The reference is taken after the resize, since growing the vector may move its elements.
  ProgressState::Running& running = state.running[nSlot];
  // nTarget counts from 0 and nFile from 1. When the slot gets another file its share returns to
  // -1, so the last file's share is not shown for the new one.
  if (running.nFile != progress.nTarget + 1 || running.strName != progress.pszName) {
    running = {progress.nTarget + 1, progress.pszName, -1.0};
  }
  // Only the walking stage carries a share of the exact pass; in other stages the slot keeps the
  // share it had.
  if (progress.bWork && progress.work.eStage == WorkStage::kWalking)
    running.dPercent = progress.work.Share() * 100.0;
}

}  // namespace

void ApplyProgress(const RunProgress& progress, ProgressState& state) {
  switch (progress.eStage) {
    case RunProgress::Stage::kIdle:
      state = ProgressState{};
      return;
    case RunProgress::Stage::kSource:
      // A change of source starts afresh, so that the share of the earlier source does not linger
      // while the new one has none.
      if (state.stage != ProgressState::Stage::kSource || state.strSource != progress.pszName) {
        state = ProgressState{};
        state.stage = ProgressState::Stage::kSource;
        state.strSource = progress.pszName;
      }
      if (progress.bWork) state.dSourcePercent = progress.work.Share() * 100.0;
      return;
    case RunProgress::Stage::kTarget:
      ApplyTarget(progress, state);
      return;
  }
}

std::string FormatProgressLine(const ProgressState& state, long nElapsedSeconds, int nColumns) {
  if (state.stage == ProgressState::Stage::kIdle) return std::string();
  std::string strLine;
  std::string strName;
  if (state.stage == ProgressState::Stage::kSource) {
    strLine = "Reading source  ";
    if (state.dSourcePercent >= 0.0) strLine += PercentText(state.dSourcePercent) + "  ";
    strName = state.strSource;
  } else {
    for (const ProgressState::Running& running : state.running) {
      if (running.nFile == 0) continue;
      char szFile[48];
      std::snprintf(szFile, sizeof szFile, "[%ld/%ld]  ", running.nFile, state.nFiles);
      strLine += szFile + PercentText(running.dPercent) + "  ";
      // With several comparers the line has room for one name: that of the first busy slot.
      if (strName.empty()) strName = running.strName;
    }
  }
  strLine += ElapsedText(nElapsedSeconds) + "  ";
  strName = Printable(strName);
  // The last column stays free. A width of 0 or 1 gives no room, and the line comes out empty.
  const std::size_t nRoom = nColumns > 1 ? static_cast<std::size_t>(nColumns - 1) : 0;
  if (strLine.size() + strName.size() <= nRoom) return strLine + strName;
  const std::string strEllipsis = "...";
  // Without this return the unsigned subtraction below could wrap round when the numbers alone
  // fill the line.
  if (strLine.size() + strEllipsis.size() >= nRoom) return strLine.substr(0, nRoom);
  // With 30 columns the room is 29; after 19 characters of numbers and the "..." 7 are left, so
  // "sub/notes.txt" becomes "...tes.txt". The name did not fit whole, so it is longer than nKeep.
  const std::size_t nKeep = nRoom - strLine.size() - strEllipsis.size();
  return strLine + strEllipsis + strName.substr(strName.size() - nKeep);
}

}  // namespace zentor::cli
