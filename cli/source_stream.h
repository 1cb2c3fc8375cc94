// A source that is no regular file: standard input ("-") or a stream named by
// a path (a pipe, /dev/stdin, a device). It can be read only once, so it is
// read whole into memory before the run, which then compares with its bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentor::cli {

// True when the source must be read as a stream: it is "-" or names
// something that exists and is neither a regular file nor a folder.
bool IsSourceStream(const std::string& strSource);

// Reads the stream whole ("-": standard input, in binary mode). False with the
// message the run gives for a source file in the same plight: the stream
// cannot be opened or read, reaches 2 GiB, or does not fit in memory.
bool ReadSourceStream(const std::string& strSource,
                      std::shared_ptr<const std::vector<std::uint8_t>>& pBytes,
                      std::string& strMessage);

}  // namespace zentor::cli
