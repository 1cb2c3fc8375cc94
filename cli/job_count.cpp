// Reading and resolving the --jobs value.
#include "cli/job_count.h"

#include <algorithm>
#include <thread>

namespace zentor::cli {

// Leading zeros pass, so "008" gives 8. nJobs is written only on success; a refused text leaves
// the caller's value as it was.
bool ParseJobCount(const std::string& strText, int& nJobs) {
  if (strText.empty()) return false;
  int nValue = 0;
  for (char c : strText) {
    if (c < '0' || c > '9') return false;
    nValue = nValue * 10 + (c - '0');
    // Checked after each digit, so a long text cannot overflow the int: "257" is refused at its
    // third digit.
    if (nValue > kMaxJobs) return false;
  }
  nJobs = nValue;
  return true;
}

std::string JobCountMessage(const std::string& strText) {
  return "invalid number of jobs '" + strText + "': give 1 to " + std::to_string(kMaxJobs) +
         ", or 0 for one per core";
}

int ResolveJobCount(int nRequested, unsigned nCores) {
  if (nRequested > 0) return nRequested;
  // Clamped while still unsigned, before the cast to int.
  return static_cast<int>(std::clamp(nCores, 1u, static_cast<unsigned>(kMaxJobs)));
}

int ResolveJobCount(int nRequested) {
  return ResolveJobCount(nRequested, std::thread::hardware_concurrency());
}

}  // namespace zentor::cli
