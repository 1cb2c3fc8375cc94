// Targets that are one file under several names (links, hard links, a path
// given twice) and targets that are the source itself: found by the file's
// identity, so that a run compares each file once and repeats its row.
#pragma once

#include <string>
#include <vector>

namespace zentor {

// The text a target's row carries when the target is the source itself.
inline constexpr char kSameAsSourceMessage[] = "Same file as the source";

struct SameFiles {
  // For each target, the index of the first target that is the same file:
  // its own index when no earlier one is (or its identity cannot be told).
  std::vector<long> anFirst;
  // For each first target, how many later targets repeat it.
  std::vector<long> anRepeats;
  // For each target, whether it is the source itself.
  std::vector<bool> abSource;
};

// Groups the targets at the given paths. pszSource is the source's path, or
// null when the source is no file (it was read from a stream).
SameFiles FindSameFiles(const std::vector<std::string>& astrPaths, const char* pszSource);

}  // namespace zentor
