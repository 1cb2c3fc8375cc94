// The progress of a run as the command line shows it: the run's numbers (the
// source being prepared, or the targets being compared, each with the share
// of its exact pass done) gathered into one state, and the one line that
// shows it.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_run.h"

namespace zentor::cli {

struct ProgressState {
  enum class Stage { kIdle, kSource, kComparing };
  // A target being compared, by one comparer.
  struct Running {
    long nFile = 0;          // 1-based number of the file
    std::string strName;     // as listed
    double dPercent = -1.0;  // of its exact pass; below 0 when none is known
  };
  Stage stage = Stage::kIdle;
  long nFiles = 0;               // number of files in the run
  std::string strSource;         // the source being read and prepared
  double dSourcePercent = -1.0;  // of its preparation; below 0 when none is known
  std::vector<Running> running;  // by comparer; nFile 0 when it has none
};

// Updates the state from where the run stands; idle ends the display.
void ApplyProgress(const RunProgress& progress, ProgressState& state);

// The progress line, for example "[2/6]  40%  0:12  sub/notes.txt", or with
// several comparers "[2/6]  40%  [3/6]   7%  0:12  sub/notes.txt", at most
// nColumns - 1 characters long (a long name loses its beginning, marked by
// "..."); empty when idle.
std::string FormatProgressLine(const ProgressState& state, long nElapsedSeconds, int nColumns);

}  // namespace zentor::cli
