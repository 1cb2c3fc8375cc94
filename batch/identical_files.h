// Files of an all-pairs run that hold the same bytes, whatever their length:
// found by length first, then by a hash of the bytes, then by comparing the
// bytes, so that only files of one length and one hash are ever read twice.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/pair_index.h"

namespace zentor {

// For each file, the later files (ascending) whose bytes equal its own.
// Files with abLoaded false (they could not be read) take part in nothing.
std::vector<std::vector<std::uint32_t>> FindIdenticalFiles(const std::vector<FileView>& files,
                                                           const std::vector<bool>& abLoaded);

}  // namespace zentor
