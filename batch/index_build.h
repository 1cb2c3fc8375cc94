// Building a collection index, and bringing one up to date: every listed file
// is read once, one at a time, its size, modification time and content hash
// recorded and its anchors kept (engine/collection_anchors.h); only the
// anchors stay in memory. An update keeps the entries of the previous index
// whose size and time still match, anchors the new and changed files and
// leaves out the files no longer listed. The result is the index's bytes
// (batch/collection_index.h), for the caller to write in place of the old.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/collection_index.h"
#include "batch/file_loader.h"
#include "engine/request_flags.h"

namespace zentor {

class CIndexBuildHost {
 public:
  virtual ~CIndexBuildHost() = default;
  // File nFile of nFiles is being read (or kept from the previous index).
  virtual void FileStarted(long nFile, long nFiles, const std::string& strName) {
    (void)nFile, (void)nFiles, (void)strName;
  }
  // A listed file could not be read: it is left out of the index.
  virtual void FileFailed(const std::string& strName, const std::string& strPath,
                          LoadProblem eProblem) {
    (void)strName, (void)strPath, (void)eProblem;
  }
};

struct IndexBuildJob {
  std::uint32_t nWindow = 1000;
  IndexGathering gathering;
  // The files as listed: relative to gathering.strDirectory, or paths of a
  // list. Their order is the index's order of files.
  std::vector<std::string> astrNames;
  // An update: the index being replaced; null for a new one.
  const CIndexReader* pPrevious = nullptr;
};

struct IndexBuildCounts {
  long nIndexed = 0;    // files in the new index
  long nAnchored = 0;   // read and anchored now (all of them for a new index)
  long nKept = 0;       // kept from the previous index, unchanged
  long nAdded = 0;      // with an update: files the previous index did not hold
  long nRefreshed = 0;  // with an update: held before, changed since
  long nRemoved = 0;    // with an update: held before, no longer listed
  long nFailed = 0;     // listed, but could not be read
  std::uint64_t nBytesRead = 0;
  std::uint64_t nIndexedBytes = 0;  // the sizes of the files indexed
};

enum class IndexBuildOutcome {
  kMade,      // bytes hold the new index
  kStopped,   // a stop request ended it: nothing made
  kNoMemory,  // the anchors or the index did not fit
  kDamaged,   // the previous index does not decode
};

IndexBuildOutcome MakeIndex(const IndexBuildJob& job, const CRequestFlags& flags,
                            CIndexBuildHost& host, IndexBuildCounts& counts,
                            std::vector<std::uint8_t>& bytes);

}  // namespace zentor
