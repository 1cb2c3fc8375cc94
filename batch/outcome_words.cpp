// Choosing the words for an outcome.
#include "batch/outcome_words.h"

#include "batch/same_files.h"

namespace zentor {

// Never returns null: an empty string means there is no load problem to word, and RowMessage tests
// for that by looking at the first character.
const char* LoadProblemText(LoadProblem eProblem) {
  switch (eProblem) {
    case LoadProblem::kCannotOpen:
      return kCannotOpenMessage;
    case LoadProblem::kTooLarge:
      return kTooLargeMessage;
    case LoadProblem::kNoMemory:
      return kNoMemoryMessage;
    case LoadProblem::kReadFailed:
      return kReadFailedMessage;
    // A stopped load has no text here, because CompareTargetFile records the stop or skip as the
    // comparison's outcome and OutcomeMessage words it.
    case LoadProblem::kNone:
    case LoadProblem::kStopped:
      break;
  }
  return "";
}

std::string OutcomeMessage(ComparisonOutcome eOutcome, const std::string& strPath) {
  switch (eOutcome) {
    case ComparisonOutcome::kTooShort:
      return kTooShortMessage;
    case ComparisonOutcome::kNoMemory:
      return kNoMemoryMessage + strPath;
    case ComparisonOutcome::kStopped:
      return kStopRequestedMessage;
    case ComparisonOutcome::kSkipped:
      return kSkippedMessage;
    case ComparisonOutcome::kCompared:
    case ComparisonOutcome::kFiltered:
      break;
  }
  return "";
}

// The order decides which message wins. A load problem comes first, since the outcome only counts
// for a target that was loaded; the outcome's text comes next. The note about the source fills in
// only when both are empty, so it never hides a failure, a skip or a stop.
std::string RowMessage(const BatchRow& row) {
  const char* pszProblem = LoadProblemText(row.eLoadProblem);
  if (*pszProblem != '\0') return pszProblem + row.strPath;
  std::string strMessage = OutcomeMessage(row.eOutcome, row.strPath);
  if (strMessage.empty() && row.bSourceItself) strMessage = kSameAsSourceMessage;
  return strMessage;
}

const char* StatusWord(RowStatus status) {
  switch (status) {
    case RowStatus::kCompared:
      return "compared";
    case RowStatus::kFiltered:
      return "filtered";
    case RowStatus::kFailed:
      return "failed";
    case RowStatus::kSkipped:
      return "skipped";
    case RowStatus::kStopped:
      return "stopped";
  }
  return "compared";
}

}  // namespace zentor
