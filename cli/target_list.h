// The targets of a run with --targets-from: the paths that a list file (or
// standard input) names, one per line or NUL-separated, in the list's order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentor::cli {

// How much of a list is read: a list (a pipe, a device) may never end, and
// every name takes memory. Past either bound the list is refused.
struct TargetListLimits {
  std::size_t nMaxMebibytes = 256;  // of the list's text
  std::size_t nMaxNames = 10000000;
};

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
// the list cannot be read, is refused by SplitTargetList, goes past the
// limits (told as soon as it does, without reading on) or does not fit in
// memory.
bool ReadTargetList(const std::string& strListPath, bool bNullSeparated,
                    std::vector<std::string>& astrPaths, std::string& strMessage,
                    const TargetListLimits& limits = {});

}  // namespace zentor::cli
