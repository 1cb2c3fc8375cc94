// Lines of the list of shared runs.
#include "report/segments_file.h"

#include "batch/report.h"

namespace zentor {

// Writes one tab-separated line per run, in the order given: the target's name, cleaned once by
// ReportField, then source offset, target offset and length. No runs give an empty string.
std::string SegmentLines(const std::string& strFile, const std::vector<SharedRun>& runs) {
  const std::string strName = ReportField(strFile.c_str());
  std::string strLines;
  strLines.reserve(runs.size() * (strName.size() + 24));
  for (const SharedRun& run : runs) {
    strLines += strName;
    for (const std::uint32_t nValue : {run.nSource, run.nTarget, run.nLength}) {
      strLines += '\t';
      strLines += std::to_string(nValue);
    }
    strLines += '\n';
  }
  return strLines;
}

}  // namespace zentor
