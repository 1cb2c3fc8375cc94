// A source against a collection index as the Python module asks for it: the
// index's query (batch/index_query.h) run without a report, its rows
// collected like a comparison's, with what the index said of the files it
// did not compare.
#pragma once

#include <string>
#include <vector>

#include "batch/collection_index.h"
#include "python/compare_job.h"
#include "python/run_control.h"

namespace zentor::python {

struct IndexQueryJob {
  Input source;  // a path (loaded here) or bytes the caller keeps alive
  double dQuickFilter = 0.0;
  int nJobs = 1;
  bool bSegments = false;
};

struct IndexQueryOutput {
  CompareResult result;                   // the rows of the files compared
  std::string strSourceProblem;           // a path source that could not be loaded, in words
  std::vector<std::string> astrUnshared;  // names of unchanged files that share nothing
  std::vector<std::string> astrChanged;   // compared files that changed since indexed
  std::vector<std::string> astrMissing;   // indexed files that are gone
  bool bDamaged = false;                  // the index did not decode
};

IndexQueryOutput RunIndexComparison(const CIndexReader& index, const IndexQueryJob& job,
                                    CRunControl& control);

}  // namespace zentor::python
