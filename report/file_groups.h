// Families and an order of the files of an all-pairs run for the page's
// matrix: files linked by shared content sit together. The order comes from
// single-linkage clustering: links are taken from the strongest down, and
// when a link joins two groups, their orders are joined end to end, turned so
// that the two linked files meet where possible. A family is a group of two
// or more files joined by links at or above the threshold.
#pragma once

#include <cstdint>
#include <vector>

namespace zentor {

struct FileLink {
  std::uint32_t nFileA = 0;
  std::uint32_t nFileB = 0;
  double dStrength = 0.0;  // the larger of the pair's two shares
};

struct FileGroups {
  std::vector<std::uint32_t> anOrder;                // every file once
  std::vector<std::vector<std::uint32_t>> families;  // largest first, members in the order
};

FileGroups GroupFiles(std::uint32_t nFiles, std::vector<FileLink> links, double dThreshold);

}  // namespace zentor
