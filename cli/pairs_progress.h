// The progress line of an all-pairs run: the share of the files read and
// indexed, then of the files whose pairs are done, with the pairs found and
// the time so far, for example "Pairs  [120/1000]  12%  3874 pairs  0:12".
#pragma once

#include <string>

namespace zentor::cli {

struct PairsProgress {
  enum class Stage { kIdle, kIndexing, kPairing };
  Stage stage = Stage::kIdle;
  long nDone = 0;
  long nFiles = 0;
  long nPairs = 0;
};

// At most nColumns - 1 characters; empty when idle.
std::string FormatPairsProgress(const PairsProgress& progress, long nElapsedSeconds, int nColumns);

}  // namespace zentor::cli
