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
  // The files of the listing that the filter left out.
  long nLeftOut = 0;
};

// The filter that takes every file, flat or in the tree: the command line's
// own when --filter is not given.
inline constexpr char kEveryFileFilter[] = "*";

// The directory is taken as written (no blanks trimmed). Without sub folders:
// the flat listing of the directory with the filter. With sub folders: the
// tree walk, names relative to the directory, every one of them (the main
// window's list stops at the job rules' limit, the command line does not); a
// folder that cannot be listed is named and passed over. The files that the
// filter leaves out are counted.
CandidateListing ListCandidates(const std::string& strDirectory, const std::string& strFilter,
                                bool bSubfolders);

// Takes out of the names (joined with the directory as written) every file
// that is one of the outputs, by identity (links and other spellings
// included): a report that the run created inside the folder it compares is
// not one of its targets. Outputs that name nothing, and "-", are passed
// over.
void LeaveOutOutputs(std::vector<std::string>& astrNames, const std::string& strDirectory,
                     const std::vector<std::string>& astrOutputs);

// The list's order: ascending without regard to the case of ASCII letters
// (compared as lower case), names equal that way by plain byte order.
bool CandidateLess(const std::string& strA, const std::string& strB);

void SortCandidates(std::vector<std::string>& astrNames);

}  // namespace zentor::cli
