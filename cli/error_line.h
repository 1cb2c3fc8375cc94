// The program's errors on standard error: every line begins with the
// program's name, so that a message in a script's log says where it came from.
#pragma once

#include <cstdio>
#include <string>

#include "cli/options.h"

namespace zentor::cli {

// Writes each line of the message as "zentor: " and the line.
inline void PrintError(std::FILE* pErr, const std::string& strMessage) {
  std::size_t nStart = 0;
  do {
    const std::size_t nEnd = strMessage.find('\n', nStart);
    const std::string strLine = strMessage.substr(nStart, nEnd - nStart);
    std::fprintf(pErr, "%s: %s\n", kProgramName, strLine.c_str());
    nStart = nEnd == std::string::npos ? nEnd : nEnd + 1;
  } while (nStart != std::string::npos);
}

}  // namespace zentor::cli
