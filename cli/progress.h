// The progress of a run as the command line shows it: what the status texts
// of the run and the engine say ("Processing %s", "Comparing %ld of %ld (%s) "
// and, after " :", the exact pass's " 40% complete, cc=0.15000"), and the
// one line that shows it.
#pragma once

#include <string>

namespace zentor::cli {

struct ProgressState {
  enum class Stage { kIdle, kSource, kComparing };
  Stage stage = Stage::kIdle;
  long nFile = 0;          // 1-based number of the file being compared
  long nFiles = 0;         // number of files in the run
  std::string strName;     // the file being compared (or the source being read)
  double dPercent = -1.0;  // of the current exact pass; below 0 when none is known
};

// Updates the state from a status text. Texts it does not recognise leave
// the state as it was; the empty text ends the run's display (idle).
void ApplyStatusText(const char* pszText, ProgressState& state);

// The progress line, for example "[2/6]  40%  0:12  sub/notes.txt", at most
// nColumns - 1 characters long (a long name loses its beginning, marked by
// "..."); empty when idle.
std::string FormatProgressLine(const ProgressState& state, long nElapsedSeconds, int nColumns);

}  // namespace zentor::cli
