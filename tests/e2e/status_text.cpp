// Reading the status line of a run.
#include "tests/e2e/status_text.h"

#include <cstdlib>
#include <regex>

namespace {

// The blank after the closing bracket is required even without progress. "Comparing 2 of 7 (a
// (1).bin) " gives 2, 7 and "a (1).bin", since the greedy group runs to the last fitting bracket.
const std::regex kComparing(
    "Comparing (\\d+) of (\\d+) \\((.*)\\) ( : +\\d{1,3}% complete, cc= *-?\\d+\\.\\d{5})?");
// The path group is lazy so that it leaves a progress suffix to the second group.
const std::regex kProcessing("Processing (.*?)( : +\\d{1,3}% complete)?");

}  // namespace

StatusText ParseStatusText(const std::string& strText) {
  StatusText status;
  std::smatch match;
  if (strText.empty()) {
    status.kind = StatusText::Kind::kEmpty;
  } else if (std::regex_match(strText, match, kProcessing)) {
    status.kind = StatusText::Kind::kProcessing;
    status.strSubject = match[1];
    status.bProgress = match[2].matched;
  } else if (std::regex_match(strText, match, kComparing)) {
    status.kind = StatusText::Kind::kComparing;
    status.nIndex = std::strtol(match.str(1).c_str(), nullptr, 10);
    status.nCount = std::strtol(match.str(2).c_str(), nullptr, 10);
    status.strSubject = match[3];
    status.bProgress = match[4].matched;
  }
  // A text that fits neither pattern keeps the default kOther.
  return status;
}
