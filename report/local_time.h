// The local date and time as the pages show it: "2026-12-17 18:16:19".
#pragma once

#include <ctime>
#include <string>

namespace zentor {

inline std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  const std::tm* pLocal = std::localtime(&now);
  char szDate[64] = "";
  if (pLocal != nullptr) std::strftime(szDate, sizeof szDate, "%Y-%m-%d %H:%M:%S", pLocal);
  return szDate;
}

}  // namespace zentor
