// The files that a run writes at paths named on its command line (--output,
// --segments, --html), claimed before anything is read or compared: each one
// created or refused with the system's reason, no two of them one file, and
// none that another run is writing (platform/output_claim.h). A file that a
// claim created and the run never wrote is removed again at the end.
#pragma once

#include <cstdio>

#include "cli/options.h"
#include "platform/output_claim.h"

namespace zentor::cli {

enum class ClaimOutcome {
  kClaimed,   // every named output is held for the run
  kSameFile,  // two of them are one file
  kRefused,   // one cannot be created, or another run is writing it
};

class CNamedOutputs {
 public:
  // Claims each output that the options name, in the order report, list of
  // runs, page; on a refusal writes its message to pErr and gives up the
  // claims made, removing the files they created.
  ClaimOutcome Claim(const Options& options, std::FILE* pErr);
  // Gives up the claims; when the run wrote nothing (bWritten false) the
  // files that the claims created are removed.
  void Release(bool bWritten);

 private:
  static constexpr int kOutputs = 3;
  COutputClaim m_claims[kOutputs];
};

}  // namespace zentor::cli
