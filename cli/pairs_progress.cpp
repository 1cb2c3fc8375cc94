// Writing the all-pairs progress line.
#include "cli/pairs_progress.h"

#include <cstdio>

namespace zentor::cli {

std::string FormatPairsProgress(const PairsProgress& progress, long nElapsedSeconds, int nColumns) {
  if (progress.stage == PairsProgress::Stage::kIdle) return std::string();
  // Integer division rounds down, so 199 of 200 files shows 99% and 100% appears only when all are
  // done. An empty run gives 0 instead of dividing by zero.
  const long nPercent = progress.nFiles > 0 ? progress.nDone * 100 / progress.nFiles : 0;
  char szTime[32];
  // From one hour on the hours are shown: 3725 seconds gives "1:02:05", while 125 seconds gives
  // "2:05".
  if (nElapsedSeconds >= 3600) {
    std::snprintf(szTime, sizeof szTime, "%ld:%02ld:%02ld", nElapsedSeconds / 3600,
                  nElapsedSeconds / 60 % 60, nElapsedSeconds % 60);
  } else {
    std::snprintf(szTime, sizeof szTime, "%ld:%02ld", nElapsedSeconds / 60, nElapsedSeconds % 60);
  }
  char szLine[160];
  if (progress.stage == PairsProgress::Stage::kIndexing) {
    std::snprintf(szLine, sizeof szLine, "Indexing  [%ld/%ld]  %3ld%%  %s", progress.nDone,
                  progress.nFiles, nPercent, szTime);
  } else {
    std::snprintf(szLine, sizeof szLine, "Pairs  [%ld/%ld]  %3ld%%  %ld pairs  %s", progress.nDone,
                  progress.nFiles, nPercent, progress.nPairs, szTime);
  }
  std::string strLine = szLine;
  // One column stays free: 80 columns leave room for 79 characters. With 0 or 1 columns the room
  // is 0 and the result is an empty string.
  const std::size_t nRoom = nColumns > 1 ? static_cast<std::size_t>(nColumns - 1) : 0;
  if (strLine.size() > nRoom) strLine.resize(nRoom);
  return strLine;
}

}  // namespace zentor::cli
