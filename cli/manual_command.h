// "zentor --manual": writes the manual (RTF) into the settings folder, as the
// desktop program's "Open Manual" does, and says where it is.
#pragma once

#include <cstdio>
#include <string_view>

namespace zentor::cli {

// The manual's bytes, built into the program.
extern const std::string_view kManualRtf;

// Writes the manual once into the vendor's folder below the application
// data folder (an existing file is left as it is) and prints its path. 0 when
// the manual is there, 1 (with a message) when it cannot be written.
int WriteManual(std::FILE* pOut, std::FILE* pErr);

}  // namespace zentor::cli
