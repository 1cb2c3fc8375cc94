// Loading a target for a comparison, and timing it.
#include "batch/target_file.h"

#include <chrono>

namespace zentor {

namespace {

// Milliseconds since the comparison began, as a signed 32-bit count.
class CElapsed {
 public:
  // Part milliseconds are dropped, so 1.9 ms counts as 1.
  std::int32_t Milliseconds() const {
    const auto d = std::chrono::system_clock::now() - m_start;
    return static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  }

 private:
  std::chrono::system_clock::time_point m_start = std::chrono::system_clock::now();
};

}  // namespace

// A load problem other than a stop leaves the comparison at its defaults and is reported through
// result.load alone.
TargetFileResult CompareTargetFile(CComparer& comparer, const char* pszPath,
                                   const CRequestFlags* pFlags, const CTargetSource* pWatch,
                                   long nIndex) {
  const CElapsed elapsed;
  TargetFileResult result;
  {
    // The inner block ends the life of the file's bytes before the time is taken, so letting go of
    // them is part of the measured time.
    CFileBytes file;
    result.load = LoadFile(pszPath, file, pFlags);
    if (result.load.eProblem == LoadProblem::kNone) {
      if (pWatch != nullptr) pWatch->TargetRead(nIndex, file.Bytes(), file.Length());
      result.comparison = comparer.Compare(file.Bytes(), file.Length32());
    } else if (result.load.eProblem == LoadProblem::kStopped) {
      // Tells a skip of this one file from a stop of the run; without flags the outcome is a stop.
      const bool bSkip = pFlags != nullptr && pFlags->IsSkipRequested();
      result.comparison.eOutcome =
          bSkip ? ComparisonOutcome::kSkipped : ComparisonOutcome::kStopped;
    }
  }
  result.nTimeMs = elapsed.Milliseconds();
  return result;
}

TargetFileResult CompareTargetBytes(CComparer& comparer, const std::uint8_t* pBytes,
                                    std::uint64_t nLength) {
  const CElapsed elapsed;
  TargetFileResult result;
  // The length is checked while it still has 64 bits. Narrowed first, a length of 4 GiB plus 5
  // bytes would turn into 5 and pass as a tiny target. A refused target is never handed to the
  // comparer, but its time is still filled in.
  if (nLength >= kMaxFileLength) {
    result.load.eProblem = LoadProblem::kTooLarge;
  } else {
    result.load.nLength = static_cast<std::uint32_t>(nLength);
    result.comparison = comparer.Compare(pBytes, result.load.nLength);
  }
  result.nTimeMs = elapsed.Milliseconds();
  return result;
}

}  // namespace zentor
