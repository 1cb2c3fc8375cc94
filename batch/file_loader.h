// Loading a whole file for a comparison, the same way for the source, every
// target and every file of an all-pairs run: open it, refuse it when it is too
// large, allocate, read it to its end and close it, with the stop request
// polled between the steps. The result is a value; each front says it in its
// own words (batch/outcome_words.h).
#pragma once

#include <cstdint>

#include "batch/file_bytes.h"
#include "engine/request_flags.h"

namespace zentor {

// Why a file was not loaded.
enum class LoadProblem : std::uint8_t {
  kNone,        // loaded whole
  kCannotOpen,  // missing, not a regular file, or not readable
  kTooLarge,    // 2 GiB or more, as reported or as read
  kNoMemory,    // no buffer for its bytes
  kReadFailed,  // the system reported an error while reading
  kStopped,     // a stop (or skip) request came between two steps
};

struct FileLoad {
  LoadProblem eProblem = LoadProblem::kNone;
  // The file's length as far as the load learned it: 0 when it could not be
  // opened or was refused as too large, the reported length when a later step
  // failed, the length read once loaded.
  std::uint32_t nLength = 0;
};

// Loads the file at pszPath into file. pFlags may be null (no stop polled).
FileLoad LoadFile(const char* pszPath, CFileBytes& file, const CRequestFlags* pFlags = nullptr);

}  // namespace zentor
