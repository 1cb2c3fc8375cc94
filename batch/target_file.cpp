// Loading a target for a comparison, with its messages and timing.
#include "batch/target_file.h"

#include <chrono>

#include "batch/file_bytes.h"
#include "engine/comparison_messages.h"
#include "engine/target_comparison.h"
#include "support/text_string.h"

namespace zentor {

namespace {

// Milliseconds since the comparison began, as a signed 32-bit count.
class CElapsed {
 public:
  std::int32_t Milliseconds() const {
    const auto d = std::chrono::system_clock::now() - m_start;
    return static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  }

 private:
  std::chrono::system_clock::time_point m_start = std::chrono::system_clock::now();
};

// A stop request noticed while loading: stop, or skip when the request is one.
bool FailStopped(const CRequestFlags* pFlags, CTextString& message) {
  const bool bSkip = pFlags != nullptr && pFlags->IsSkipRequested();
  return FailWith(message, bSkip ? kSkippedMessage : kStopRequestedMessage);
}

bool LoadAndRun(const char* pszPath, const CRequestFlags* pFlags, CTextString& message,
                std::uint32_t& nTargetLength, const LoadedTargetStep& step) {
  CFileBytes file;
  if (!file.Open(pszPath)) return FailWith(message, "Unable to open file: ", pszPath);
  if (file.TooLarge()) {
    return FailWith(message, kTooLargeMessage, pszPath);
  }
  nTargetLength = file.Length32();
  if (!file.Allocate()) return FailWith(message, kNoMemoryMessage, pszPath);
  if (StopRequested(pFlags)) return FailStopped(pFlags, message);
  const FileRead read = file.Read();
  if (read != FileRead::kRead) return FailWith(message, FileReadMessage(read), pszPath);
  file.Close();
  nTargetLength = file.Length32();
  if (StopRequested(pFlags)) return FailStopped(pFlags, message);
  return step(file.Bytes(), file.Length32());
}

}  // namespace

bool CompareTargetFile(const char* pszPath, const CRequestFlags* pFlags, CTextString& message,
                       std::uint32_t& nTargetLength, std::int32_t& nTimeMs,
                       const LoadedTargetStep& step) {
  const CElapsed elapsed;
  nTargetLength = 0;
  const bool bResult = LoadAndRun(pszPath, pFlags, message, nTargetLength, step);
  nTimeMs = elapsed.Milliseconds();
  return bResult;
}

bool CompareTarget(const std::uint8_t* pSource, std::uint32_t nSourceLength,
                   std::uint8_t* pCoverage, const CWindowSumIndex& sourceIndex,
                   const char* pszTargetPath, std::uint32_t& nTargetLength, std::uint32_t nWindow,
                   const CRequestFlags* pFlags, CProgressSink* pProgress, double& dQuick,
                   double dQuickFilter, double& dCc, std::int32_t& nTimeMs, CTextString& message,
                   SegmentArray& segments) {
  return CompareTargetFile(pszTargetPath, pFlags, message, nTargetLength, nTimeMs,
                           [&](const std::uint8_t* pBytes, std::uint32_t nLength) {
                             return CompareLoadedTarget(pSource, nSourceLength, pCoverage,
                                                        sourceIndex, pBytes, nLength, pszTargetPath,
                                                        nWindow, pFlags, pProgress, dQuick,
                                                        dQuickFilter, dCc, message, segments);
                           });
}

bool CompareTargetPrepared(CComparer& comparer, const char* pszPath, const CRequestFlags* pFlags,
                           ComparisonResult& result, std::uint32_t& nTargetLength,
                           std::int32_t& nTimeMs, CTextString& message) {
  return CompareTargetFile(pszPath, pFlags, message, nTargetLength, nTimeMs,
                           [&](const std::uint8_t* pBytes, std::uint32_t nLength) {
                             result = comparer.Compare(pBytes, nLength);
                             DescribeOutcome(result.eOutcome, pszPath, message);
                             return result.eOutcome == ComparisonOutcome::kCompared ||
                                    result.eOutcome == ComparisonOutcome::kFiltered;
                           });
}

}  // namespace zentor
