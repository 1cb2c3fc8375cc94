// Reading the run's status texts and writing the progress line.
#include "cli/progress.h"

#include <cstdio>
#include <cstring>

#include "cli/printable_text.h"

namespace zentor::cli {

namespace {

const char kComparing[] = "Comparing ";
const char kProcessing[] = "Processing ";

bool StartsWith(const char* pszText, const char* pszPrefix) {
  return std::strncmp(pszText, pszPrefix, std::strlen(pszPrefix)) == 0;
}

// The percentage after the last " :" of an exact-pass progress text.
bool ParsePercent(const char* pszText, double& dPercent) {
  const char* pszMarker = nullptr;
  for (const char* p = std::strstr(pszText, " :"); p != nullptr; p = std::strstr(p + 1, " :")) {
    pszMarker = p;
  }
  if (pszMarker == nullptr) return false;
  char szTail[16] = "";
  return std::sscanf(pszMarker + 2, "%lf%% complete%15s", &dPercent, szTail) == 2 &&
         std::strcmp(szTail, ",") == 0;
}

// "Comparing i of n (name) ": the numbers and the name between the first
// " (" after them and the closing ") " at the end.
bool ParseComparing(const char* pszText, ProgressState& state) {
  long nFile = 0, nFiles = 0;
  int nConsumed = 0;
  if (std::sscanf(pszText, "Comparing %ld of %ld (%n", &nFile, &nFiles, &nConsumed) != 2 ||
      nConsumed == 0) {
    return false;
  }
  const std::size_t nLength = std::strlen(pszText);
  const auto nStart = static_cast<std::size_t>(nConsumed);
  if (nLength < nStart + 2 || std::strcmp(pszText + nLength - 2, ") ") != 0) return false;
  state.stage = ProgressState::Stage::kComparing;
  state.nFile = nFile;
  state.nFiles = nFiles;
  state.strName.assign(pszText + nStart, nLength - 2 - nStart);
  state.dPercent = -1.0;
  return true;
}

std::string ElapsedText(long nSeconds) {
  char szText[32];
  if (nSeconds >= 3600) {
    std::snprintf(szText, sizeof szText, "%ld:%02ld:%02ld", nSeconds / 3600, nSeconds / 60 % 60,
                  nSeconds % 60);
  } else {
    std::snprintf(szText, sizeof szText, "%ld:%02ld", nSeconds / 60, nSeconds % 60);
  }
  return szText;
}

}  // namespace

void ApplyStatusText(const char* pszText, ProgressState& state) {
  if (pszText == nullptr || pszText[0] == '\0') {
    state = ProgressState{};
    return;
  }
  if (StartsWith(pszText, kComparing)) {
    double dPercent = 0.0;
    if (state.stage == ProgressState::Stage::kComparing && ParsePercent(pszText, dPercent)) {
      state.dPercent = dPercent;
      return;
    }
    ParseComparing(pszText, state);
    return;
  }
  if (StartsWith(pszText, kProcessing)) {
    state = ProgressState{};
    state.stage = ProgressState::Stage::kSource;
    state.strName = pszText + std::strlen(kProcessing);
  }
}

std::string FormatProgressLine(const ProgressState& state, long nElapsedSeconds, int nColumns) {
  if (state.stage == ProgressState::Stage::kIdle) return std::string();
  char szHead[96];
  if (state.stage == ProgressState::Stage::kSource) {
    std::snprintf(szHead, sizeof szHead, "Reading source  %s  ",
                  ElapsedText(nElapsedSeconds).c_str());
  } else {
    char szPercent[16] = "    ";
    if (state.dPercent >= 0.0)
      std::snprintf(szPercent, sizeof szPercent, "%3.0f%%", state.dPercent);
    std::snprintf(szHead, sizeof szHead, "[%ld/%ld]  %s  %s  ", state.nFile, state.nFiles,
                  szPercent, ElapsedText(nElapsedSeconds).c_str());
  }
  std::string strLine = szHead;
  const std::string strName = Printable(state.strName);
  const std::size_t nRoom = nColumns > 1 ? static_cast<std::size_t>(nColumns - 1) : 0;
  if (strLine.size() + strName.size() <= nRoom) return strLine + strName;
  const std::string strEllipsis = "...";
  if (strLine.size() + strEllipsis.size() >= nRoom) return strLine.substr(0, nRoom);
  const std::size_t nKeep = nRoom - strLine.size() - strEllipsis.size();
  return strLine + strEllipsis + strName.substr(strName.size() - nKeep);
}

}  // namespace zentor::cli
