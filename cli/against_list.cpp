// Reading the --against list and joining it to the run's files.
#include "cli/against_list.h"

#include <cstddef>
#include <unordered_map>

#include "batch/file_listing.h"
#include "cli/candidates.h"
#include "cli/error_line.h"
#include "cli/target_list.h"

namespace zentor::cli {

bool AddAgainstList(const Options& options, const std::vector<std::string>& astrNewOutputs,
                    std::FILE* pErr, AllPairsJob& job) {
  std::vector<std::string> astrSecond;
  std::string strMessage;
  if (!ReadTargetList(options.strAgainst, options.bNullSeparated, astrSecond, strMessage)) {
    PrintError(pErr, strMessage);
    return false;
  }
  // The paths of the list stand on their own, so they are looked up without a directory.
  LeaveOutOutputs(astrSecond, std::string(), astrNewOutputs);
  if (!job.strDirectory.empty()) {
    // This must come before the map is filled: a bare name would never equal the same file's path
    // in the list.
    for (std::string& strName : job.astrFiles) {
      strName = JoinName(job.strDirectory, strName.c_str());
    }
    job.strDirectory.clear();
  }
  job.anSets.assign(job.astrFiles.size(), kFirstSet);
  std::unordered_map<std::string, std::size_t> numbers;
  for (std::size_t n = 0; n < job.astrFiles.size(); ++n) numbers.emplace(job.astrFiles[n], n);
  for (std::string& strPath : astrSecond) {
    // The current size is the number a new path will get. A path listed twice is found the second
    // time, and setting its bit again changes nothing. Both vectors grow together, so that they
    // stay parallel.
    const auto [pFound, bNew] = numbers.emplace(strPath, job.astrFiles.size());
    if (bNew) {
      job.astrFiles.push_back(std::move(strPath));
      job.anSets.push_back(kSecondSet);
    } else {
      job.anSets[pFound->second] |= kSecondSet;
    }
  }
  return true;
}

}  // namespace zentor::cli
