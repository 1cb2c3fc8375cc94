// Claiming the named outputs one after the other, each against those before it.
#include "cli/named_outputs.h"

#include <string>

#include "cli/error_line.h"

namespace zentor::cli {

ClaimOutcome CNamedOutputs::Claim(const Options& options, std::FILE* pErr) {
  struct Named {
    const std::string& strPath;
    const char* pszWhat;
  };
  const Named named[kOutputs] = {{options.job.strReportPath, "report"},
                                 {options.strSegments, "--segments file"},
                                 {options.strHtml, "--html file"}};
  for (int i = 0; i < kOutputs; ++i) {
    // Standard output is no file to claim.
    if (named[i].strPath.empty() || named[i].strPath == kStandardStream) continue;
    const char* pszPath = named[i].strPath.c_str();
    std::string strReason;
    if (!m_claims[i].Open(pszPath, strReason)) {
      PrintError(pErr, "Can't create output file: " + named[i].strPath + " (" + strReason + ")");
      Release(false);
      return ClaimOutcome::kRefused;
    }
    // One file written as two outputs would hold whichever was written last.
    for (int j = 0; j < i; ++j) {
      if (!m_claims[i].IsSameFile(m_claims[j])) continue;
      PrintError(pErr, std::string("The ") + named[j].pszWhat + " and the " + named[i].pszWhat +
                           " are one file: " + named[i].strPath);
      Release(false);
      return ClaimOutcome::kSameFile;
    }
    if (!m_claims[i].Lock(strReason)) {
      PrintError(pErr, "Can't use output file: " + named[i].strPath + " (" + strReason + ")");
      Release(false);
      return ClaimOutcome::kRefused;
    }
  }
  return ClaimOutcome::kClaimed;
}

void CNamedOutputs::Release(bool bWritten) {
  for (COutputClaim& claim : m_claims) claim.Release(!bWritten);
}

}  // namespace zentor::cli
