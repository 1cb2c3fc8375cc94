// Reading the status line of a run: "Processing <source>" while the source is
// read and indexed, "Comparing <i> of <n> (<entry>) " for each target, with
// the exact pass's progress (" : <p>% complete, cc=<x>") appended.
#pragma once

#include <string>

struct StatusText {
  enum class Kind { kEmpty, kProcessing, kComparing, kOther };
  Kind kind = Kind::kOther;
  std::string strSubject;  // the source path, or the entry being compared
  long nIndex = 0;         // i and n of "Comparing i of n"
  long nCount = 0;
  bool bProgress = false;  // the exact pass's progress is shown
};

StatusText ParseStatusText(const std::string& strText);
