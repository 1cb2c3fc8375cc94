// Reading the list of targets and splitting it into paths.
#include "cli/target_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace zentor::cli {

namespace {

// The whole content of an open stream; false on a read error.
bool ReadAll(std::FILE* pFile, std::string& strText) {
  char buffer[65536];
  std::size_t nRead = 0;
  while ((nRead = std::fread(buffer, 1, sizeof buffer, pFile)) > 0) strText.append(buffer, nRead);
  return std::ferror(pFile) == 0;
}

// False with the system's reason.
bool ReadListText(const std::string& strListPath, std::string& strText, std::string& strReason) {
  std::FILE* pFile = strListPath == "-" ? stdin : std::fopen(strListPath.c_str(), "rb");
  const bool bRead = pFile != nullptr && ReadAll(pFile, strText);
  if (!bRead) strReason = std::strerror(errno);
  if (pFile != nullptr && pFile != stdin) std::fclose(pFile);
  return bRead;
}

}  // namespace

bool SplitTargetList(std::string_view text, bool bNullSeparated,
                     std::vector<std::string>& astrPaths) {
  const char cEnd = bNullSeparated ? '\0' : '\n';
  std::size_t nStart = 0;
  while (nStart < text.size()) {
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
                    std::vector<std::string>& astrPaths, std::string& strMessage) {
  const std::string strShown = strListPath == "-" ? "standard input" : strListPath;
  std::string strText;
  std::string strReason;
  if (!ReadListText(strListPath, strText, strReason)) {
    strMessage = "Unable to read the list of targets: " + strShown + " (" + strReason + ")";
    return false;
  }
  std::vector<std::string> astrRead;
  if (!SplitTargetList(strText, bNullSeparated, astrRead)) {
    strMessage =
        "The list of targets holds a NUL byte (use --null for NUL-separated names): " + strShown;
    return false;
  }
  astrPaths = std::move(astrRead);
  return true;
}

}  // namespace zentor::cli
