// Every file of a set against every other, for the Python module: the
// all-pairs run with its pairs and the files that could not be read
// collected. Its steps: each file read and indexed, then each file paired.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/job_rules.h"
#include "python/run_control.h"

namespace zentor::python {

struct PairsJob {
  std::vector<std::string> astrFiles;  // names as listed
  std::string strDirectory;            // empty: the names are paths
  WindowSize window;
  double dMinShared = 0.0;
  int nJobs = 1;
};

struct PairFields {
  std::uint32_t nFileA = 0, nFileB = 0;  // in the job's list, a before b
  double dAInB = 0.0, dBInA = 0.0;
  std::uint32_t nLengthA = 0, nLengthB = 0;
};

struct FileFailure {
  std::uint32_t nFile = 0;
  std::string strMessage;  // the message of the command line, the path included
  std::string strSystemReason;
};

struct PairsResult {
  std::vector<PairFields> pairs;
  std::vector<FileFailure> failures;
  bool bStopped = false;
  bool bNoMemory = false;
};

PairsResult RunPairs(const PairsJob& job, CRunControl& control);

}  // namespace zentor::python
