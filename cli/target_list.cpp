// Reading the list of targets and splitting it into paths as it is read.
#include "cli/target_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace zentor::cli {

namespace {

enum class ListRead { kRead, kFailed, kNulInLine, kTooLong, kNoMemory };

// Reads an open stream block by block and splits each block's whole names at
// once, so that only the names and the unfinished last one are kept. Without
// --null a NUL byte anywhere is refused at the block that holds it.
ListRead ReadNames(std::FILE* pFile, bool bNullSeparated, const TargetListLimits& limits,
                   std::vector<std::string>& astrPaths) {
  const char cEnd = bNullSeparated ? '\0' : '\n';
  char buffer[65536];
  std::string strPending;  // the text after the last name's end
  std::size_t nTotal = 0;
  std::size_t nRead = 0;
  while ((nRead = std::fread(buffer, 1, sizeof buffer, pFile)) > 0) {
    nTotal += nRead;
    if (nTotal > (limits.nMaxMebibytes << 20)) return ListRead::kTooLong;
    const std::string_view block(buffer, nRead);
    if (!bNullSeparated && block.find('\0') != std::string_view::npos) return ListRead::kNulInLine;
    const std::size_t nLastEnd = block.rfind(cEnd);
    if (nLastEnd == std::string_view::npos) {
      strPending.append(block);
      continue;
    }
    strPending.append(block.substr(0, nLastEnd + 1));
    SplitTargetList(strPending, bNullSeparated, astrPaths);
    strPending.assign(block.substr(nLastEnd + 1));
    if (astrPaths.size() > limits.nMaxNames) return ListRead::kTooLong;
  }
  if (std::ferror(pFile) != 0) return ListRead::kFailed;
  SplitTargetList(strPending, bNullSeparated, astrPaths);
  return astrPaths.size() > limits.nMaxNames ? ListRead::kTooLong : ListRead::kRead;
}

// Opens the list ("-": standard input) and reads it; kFailed with the
// system's reason.
ListRead ReadList(const std::string& strListPath, bool bNullSeparated,
                  const TargetListLimits& limits, std::vector<std::string>& astrPaths,
                  std::string& strReason) {
  std::FILE* pFile = strListPath == "-" ? stdin : std::fopen(strListPath.c_str(), "rb");
  if (pFile == nullptr) {
    strReason = std::strerror(errno);
    return ListRead::kFailed;
  }
  ListRead result = ListRead::kFailed;
  try {
    result = ReadNames(pFile, bNullSeparated, limits, astrPaths);
  } catch (const std::bad_alloc&) {
    result = ListRead::kNoMemory;
  }
  if (result == ListRead::kFailed) strReason = std::strerror(errno);
  if (pFile != stdin) std::fclose(pFile);
  return result;
}

}  // namespace

bool SplitTargetList(std::string_view text, bool bNullSeparated,
                     std::vector<std::string>& astrPaths) {
  const char cEnd = bNullSeparated ? '\0' : '\n';
  std::size_t nStart = 0;
  while (nStart < text.size()) {
    // Empty names are left out: a run of name ends is passed over at once.
    if (text[nStart] == cEnd) {
      ++nStart;
      continue;
    }
    std::size_t nEnd = text.find(cEnd, nStart);
    if (nEnd == std::string_view::npos) nEnd = text.size();
    std::string_view name = text.substr(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    if (!bNullSeparated) {
      if (!name.empty() && name.back() == '\r') name.remove_suffix(1);
      if (name.find('\0') != std::string_view::npos) return false;
    }
    if (!name.empty()) astrPaths.emplace_back(name);
  }
  return true;
}

bool ReadTargetList(const std::string& strListPath, bool bNullSeparated,
                    std::vector<std::string>& astrPaths, std::string& strMessage,
                    const TargetListLimits& limits) {
  const std::string strShown = strListPath == "-" ? "standard input" : strListPath;
  std::vector<std::string> astrRead;
  std::string strReason;
  switch (ReadList(strListPath, bNullSeparated, limits, astrRead, strReason)) {
    case ListRead::kRead:
      astrPaths = std::move(astrRead);
      return true;
    case ListRead::kFailed:
      strMessage = "Unable to read the list of targets: " + strShown + " (" + strReason + ")";
      break;
    case ListRead::kNulInLine:
      strMessage =
          "The list of targets holds a NUL byte (use --null for NUL-separated names): " + strShown;
      break;
    case ListRead::kTooLong:
      strMessage = "The list of targets is too long (more than " +
                   std::to_string(limits.nMaxMebibytes) + " MiB or " +
                   std::to_string(limits.nMaxNames) + " names): " + strShown;
      break;
    case ListRead::kNoMemory:
      strMessage = "Unable to allocate enough memory for the list of targets: " + strShown;
      break;
  }
  return false;
}

}  // namespace zentor::cli
