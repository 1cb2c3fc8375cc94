// The number of targets compared at the same time (--jobs): reading the
// option's value and turning "one per core" into a number.
#pragma once

#include <string>

namespace zentor::cli {

inline constexpr int kMaxJobs = 256;

// A decimal number from 0 to kMaxJobs, digits only (no sign, blanks or other
// text); 0 stands for one job per core. False when the text is anything else.
bool ParseJobCount(const std::string& strText, int& nJobs);

// The message for a value that ParseJobCount refuses.
std::string JobCountMessage(const std::string& strText);

// The number of jobs to run: nRequested itself from 1 on; for 0 the number of
// cores (nCores), at least 1 (a core count of 0 means unknown) and at most
// kMaxJobs.
int ResolveJobCount(int nRequested, unsigned nCores);

// ResolveJobCount with this machine's number of cores.
int ResolveJobCount(int nRequested);

}  // namespace zentor::cli
