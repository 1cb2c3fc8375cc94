// Setting a comparison's message.
#include "engine/comparison_messages.h"

#include "engine/comparer.h"
#include "support/text_string.h"

namespace zentor {

// Picks a fixed text for each outcome that has one and writes it through FailWith, whose constant
// false DescribeOutcome ignores.
bool FailWith(CTextString& message, const char* pszText, const char* pszPath) {
  message.Assign(pszText);
  if (pszPath != nullptr) message.Append(pszPath);
  return false;
}

void DescribeOutcome(ComparisonOutcome eOutcome, const char* pszPath, CTextString& message) {
  // There is no default, so an enumerator added without a case here would leave the message
  // unchanged.
  switch (eOutcome) {
    case ComparisonOutcome::kCompared:
    case ComparisonOutcome::kFiltered:
      return;
    case ComparisonOutcome::kTooShort:
      FailWith(message, kTooShortMessage);
      return;
    case ComparisonOutcome::kNoMemory:
      // The text ends in a colon and a space, so the path follows directly; with a null path it
      // ends there.
      FailWith(message, kNoMemoryMessage, pszPath);
      return;
    case ComparisonOutcome::kStopped:
      FailWith(message, kStopRequestedMessage);
      return;
    case ComparisonOutcome::kSkipped:
      FailWith(message, kSkippedMessage);
      return;
  }
}

}  // namespace zentor
