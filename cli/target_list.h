// The targets of a run with --targets-from: the paths that a list file (or
// standard input) names, one per line or NUL-separated, in the list's order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zentor::cli {

// Splits the list's text into paths. By lines: each line ends with a line
// feed (the last one may lack it), a carriage return before it is dropped,
// and a line that holds a NUL byte is refused (false), since the path would
// end there; a list of NUL-separated names read without --null is the usual
// cause. With bNullSeparated: the names end with NUL and are kept byte for
// byte. Either way empty names are left out and the rest stay as given.
bool SplitTargetList(std::string_view text, bool bNullSeparated,
                     std::vector<std::string>& astrPaths);

// Reads and splits the list file; "-" reads standard input. The paths
// replace those of astrPaths. False with a message, astrPaths untouched, when
// the list cannot be read or is refused by SplitTargetList.
bool ReadTargetList(const std::string& strListPath, bool bNullSeparated,
                    std::vector<std::string>& astrPaths, std::string& strMessage);

}  // namespace zentor::cli
