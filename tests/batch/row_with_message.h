// Rows for the writers' tests, given by the message they must show: the
// outcome values whose words are that message (a loader's problem with its
// path, or a comparison's outcome), so that a test reads as the row it prints.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "batch/outcome_words.h"

namespace zentor_test {

// Sets the row's outcome values so that RowMessage gives strMessage; fails
// the test when no outcome has those words.
inline void SetMessage(zentor::BatchRow& row, const std::string& strMessage) {
  using zentor::ComparisonOutcome;
  using zentor::LoadProblem;
  for (const LoadProblem eProblem : {LoadProblem::kCannotOpen, LoadProblem::kTooLarge,
                                     LoadProblem::kNoMemory, LoadProblem::kReadFailed}) {
    const std::string strText = zentor::LoadProblemText(eProblem);
    if (strMessage.compare(0, strText.size(), strText) == 0) {
      row.eLoadProblem = eProblem;
      row.strPath = strMessage.substr(strText.size());
      return;
    }
  }
  row.eLoadProblem = LoadProblem::kNone;
  for (const ComparisonOutcome eOutcome :
       {ComparisonOutcome::kCompared, ComparisonOutcome::kTooShort, ComparisonOutcome::kStopped,
        ComparisonOutcome::kSkipped}) {
    if (zentor::OutcomeMessage(eOutcome, "") == strMessage) {
      row.eOutcome = eOutcome;
      return;
    }
  }
  ADD_FAILURE() << "no outcome says: " << strMessage;
}

}  // namespace zentor_test
