// How one comparison of a target with the source ended, as a value: the
// batch run turns it into the row's status, and each writer into its words.
#pragma once

#include <cstdint>

namespace zentor {

enum class ComparisonOutcome : std::uint8_t {
  kCompared,  // both passes ran to their end
  kFiltered,  // cc_quick below the quick filter: the exact pass did not run
  kTooShort,  // the target is shorter than the window: nothing to compare
  kNoMemory,  // the working memory could not be had
  kStopped,   // a stop request ended it: the numbers reached so far are partial
  kSkipped,   // the same, through a skip request
};

}  // namespace zentor
