// The all-pairs run: every file of a set against every other. It reads and
// indexes the files (several at a time), then finds each file's pairs with the
// later files and hands them on in file order, with their exact shares. It
// talks to its front only through CAllPairsHost, in numbers: files indexed,
// files paired, pairs found, and which file could not be read and why.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/file_loader.h"
#include "batch/job_rules.h"
#include "engine/pair_index.h"
#include "engine/request_flags.h"

namespace zentor {

struct AllPairsJob {
  std::vector<std::string> astrFiles;  // joined with the directory as written
  std::string strDirectory;            // empty: the names are paths
  WindowSize window;
  int nJobs = 1;                // files read or paired at the same time
  double dMinShared = 0.0;      // pairs whose shares are both below it are left out
  bool bKeepStretches = false;  // hand on each pair's covered stretches
  // Files of more than twice this many bytes are anchored in parts of this
  // many window starts, the parts shared by the workers.
  std::uint32_t nPartStarts = std::uint32_t{8} << 20;
  // Two sets: each file's sets (kFirstSet, kSecondSet or both), and only the
  // pairs across them, each with file a from the first set and file b from
  // the second. Empty: one set, every pair.
  std::vector<std::uint8_t> anSets;
};

// One pair of files that share at least one window, or that hold the same
// bytes (bIdentical: both shares 1, also for files shorter than the window):
// their numbers in the job's list (nFileA < nFileB, but for a pair across two
// sets that takes the later file as file a to keep it in the first set), lengths, covered bytes
// and shares, and, when the job keeps them, the covered stretches of each
// (merged, by offset).
struct PairRow {
  std::uint32_t nFileA = 0, nFileB = 0;
  std::uint32_t nLengthA = 0, nLengthB = 0;
  std::uint32_t nCoveredA = 0, nCoveredB = 0;
  double dAInB = 0.0, dBInA = 0.0;
  bool bIdentical = false;
  const CoveredStretch* pStretchesA = nullptr;
  std::uint32_t nStretchesA = 0;
  const CoveredStretch* pStretchesB = nullptr;
  std::uint32_t nStretchesB = 0;
};

class CAllPairsHost {
 public:
  virtual ~CAllPairsHost() = default;
  // nDone of nFiles files read and indexed.
  virtual void FilesIndexed(long nDone, long nFiles) { (void)nDone, (void)nFiles; }
  // The pairs of nDone of nFiles files handed on, nPairs pairs in all.
  virtual void FilesPaired(long nDone, long nFiles, long nPairs) {
    (void)nDone, (void)nFiles, (void)nPairs;
  }
  // File nFile could not be loaded; it takes part in no pair.
  virtual void FileFailed(long nFile, LoadProblem problem) { (void)nFile, (void)problem; }
  // File nFile was read but is shorter than the window and holds the bytes
  // of no other file: it takes part in no pair. Told after every file was
  // read and before the first pair.
  virtual void FileTooShort(long nFile, std::uint32_t nLength) { (void)nFile, (void)nLength; }
  // A pair, in the order of (file a, file b). False ends the run (an output
  // failed).
  virtual bool PairFound(const PairRow& row) = 0;
};

enum class AllPairsOutcome {
  kCompleted,     // every pair handed on (some files may have failed)
  kStopped,       // a stop request: the pairs handed on so far stand
  kNoMemory,      // the index could not be built or a file's pairs found
  kOutputFailed,  // the host refused a pair
};

AllPairsOutcome RunAllPairs(const AllPairsJob& job, CRequestFlags& flags, CAllPairsHost& host);

}  // namespace zentor
