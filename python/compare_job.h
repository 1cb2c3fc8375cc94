// A comparison as the Python module asks for it: one source and its targets,
// each a file or bytes in memory that the caller keeps alive for the run,
// and what the run gave back: the rows, or why it could not begin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/job_rules.h"
#include "python/row_fields.h"

namespace zentor::python {

struct Input {
  std::string strName;  // the name in the row (as listed)
  std::string strPath;  // a file: its path; empty for bytes
  const std::uint8_t* pBytes = nullptr;
  std::uint64_t nLength = 0;
  bool IsBuffer() const { return strPath.empty(); }
};

struct CompareJob {
  Input source;
  std::vector<Input> targets;
  std::string strDirectory;  // the folder the targets were listed from, or empty
  WindowSize window;
  double dQuickFilter = 0.0;
  int nJobs = 1;
  bool bSegments = false;
};

// What the run gave back.
struct CompareResult {
  std::vector<RowFields> rows;  // one per target handed on, in the targets' order
  SourceFailure eSourceFailure = SourceFailure::kNone;  // why the source could not be used
  bool bSourceStopped = false;                          // a stop came before the source was ready
  std::string strMessage;  // the run's message for a source that failed
  bool bStopped = false;   // a stop ended the run before every target had its row
};

}  // namespace zentor::python
