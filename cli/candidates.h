// The candidates of a command-line run: the files of the directory that the
// filter selects, listed by the same rules as the main window's list, in the
// order that its sorted list shows them.
#pragma once

#include <string>
#include <vector>

namespace zentor::cli {

struct CandidateListing {
  std::vector<std::string> astrNames;  // sorted by CandidateLess
  // Why the directory itself cannot be listed; nothing else is then listed.
  std::string strUnreadable;
  // One line for each folder below the directory that could not be listed;
  // empty when the listing is complete.
  std::string strMessage;
};

// The directory is taken as written (no blanks trimmed). Without sub folders:
// the flat listing of the directory with the filter. With sub folders: the
// tree walk, names relative to the directory, every one of them (the main
// window's list stops at the job rules' limit, the command line does not); a
// folder that cannot be listed is named and passed over.
CandidateListing ListCandidates(const std::string& strDirectory, const std::string& strFilter,
                                bool bSubfolders);

// The list's order: ascending without regard to the case of ASCII letters
// (compared as lower case), names equal that way by plain byte order.
bool CandidateLess(const std::string& strA, const std::string& strB);

void SortCandidates(std::vector<std::string>& astrNames);

}  // namespace zentor::cli
