// Reading a source stream into memory, in blocks, up to the file size limit.
#include "cli/source_stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <new>

#include "batch/file_bytes.h"
#include "batch/outcome_words.h"
#include "platform/binary_stream.h"
#include "platform/file_system.h"

namespace zentor::cli {

namespace {

enum class StreamRead { kRead, kReadFailed, kTooLarge, kNoMemory };

// Reads block by block and appends each, the room doubling as it fills but
// never past the limit, so that a stream that never ends (a device, a pipe)
// is refused once it reaches the limit.
StreamRead ReadAll(std::FILE* pStream, std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kBlock = std::size_t{1} << 20;
  std::vector<std::uint8_t> block(kBlock);
  for (;;) {
    const std::size_t nRead = std::fread(block.data(), 1, kBlock, pStream);
    try {
      if (bytes.size() + nRead > bytes.capacity()) {
        bytes.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(std::max(bytes.capacity() * 2, kBlock), kMaxFileLength)));
      }
      bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(nRead));
    } catch (const std::bad_alloc&) {
      return StreamRead::kNoMemory;
    }
    if (bytes.size() >= kMaxFileLength) return StreamRead::kTooLarge;
    if (nRead < kBlock)
      return std::ferror(pStream) != 0 ? StreamRead::kReadFailed : StreamRead::kRead;
  }
}

}  // namespace

bool IsSourceStream(const std::string& strSource) {
  return strSource == "-" || GetPathKind(strSource.c_str()) == PathKind::kOther;
}

bool ReadSourceStream(const std::string& strSource,
                      std::shared_ptr<const std::vector<std::uint8_t>>& pBytes,
                      std::string& strMessage) {
  const bool bStandardInput = strSource == "-";
  std::FILE* pStream = bStandardInput ? stdin : std::fopen(strSource.c_str(), "rb");
  if (pStream == nullptr) {
    strMessage = kCannotOpenMessage + strSource;
    return false;
  }
  if (bStandardInput) SetBinaryMode(pStream);
  auto pRead = std::make_shared<std::vector<std::uint8_t>>();
  const StreamRead result = ReadAll(pStream, *pRead);
  if (!bStandardInput) std::fclose(pStream);
  switch (result) {
    case StreamRead::kRead:
      pBytes = std::move(pRead);
      return true;
    case StreamRead::kReadFailed:
      strMessage = kReadFailedMessage + strSource;
      break;
    case StreamRead::kTooLarge:
      strMessage = kTooLargeMessage + strSource;
      break;
    case StreamRead::kNoMemory:
      strMessage = kNoMemoryMessage + strSource;
      break;
  }
  return false;
}

}  // namespace zentor::cli
