// What a run is, as its outputs show it above the rows: the job's numbers,
// the source as the run read it and how many targets follow. The run makes
// it once the source is ready and hands the same record to the report and to
// its host's outputs.
#pragma once

#include <string>

#include "batch/job_rules.h"

namespace zentor {

struct RunHeader {
  WindowSize window;
  double dQuickFilter = 0.0;
  std::string strSourceFile;        // as the job names it
  std::uint32_t nSourceLength = 0;  // the bytes read, not the length the system reports
  std::string strDirectory;
  long nFileCount = 0;
};

}  // namespace zentor
