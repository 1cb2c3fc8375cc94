// The steps of one target comparison and the messages of each way out.
#include "engine/target_comparison.h"

#include <chrono>
#include <cstring>

#include "engine/exact_pass.h"
#include "engine/file_bytes.h"
#include "support/text_string.h"

namespace {

const char kStopRequested[] = "Stop requested.";

// Milliseconds since the comparison began, as a signed 32-bit count.
class CElapsed {
 public:
  std::int32_t Milliseconds() const {
    const auto d = std::chrono::system_clock::now() - m_start;
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
  }

 private:
  std::chrono::system_clock::time_point m_start = std::chrono::system_clock::now();
};

bool Fail(CTextString& message, const char* pszText, const char* pszPath = nullptr) {
  message.Assign(pszText);
  if (pszPath != nullptr) message.Append(pszPath);
  return false;
}

struct Comparison {
  const std::uint8_t* pSource;
  std::uint32_t nSourceLength;
  std::uint8_t* pCoverage;
  const CWindowSumIndex& sourceIndex;
  const char* pszPath;
  std::uint32_t nWindow;
  const CRequestFlags* pFlags;
  StatusLine* pStatus;
  double dQuickFilter;
  CTextString& message;
  SegmentArray& segments;
};

// Steps from the loaded bytes to the end of the exact pass.
bool CompareLoaded(const Comparison& c, const CFileBytes& file, double& dQuick, double& dCc) {
  const std::uint32_t nLength = file.Length32();
  const auto nWindow16 = static_cast<std::uint16_t>(c.nWindow);
  if (nLength < c.nWindow) {
    dQuick = 0.0;
    dCc = 0.0;
    return Fail(c.message, "File size is less than compare window size.");
  }
  CWindowSumIndex target;
  if (!target.Build(file.Bytes(), nLength, nWindow16)) {
    if (StopRequested(c.pFlags)) return Fail(c.message, kStopRequested);
    return Fail(c.message, "Unable to allocate enough memory to load file: ", c.pszPath);
  }
  if (StopRequested(c.pFlags)) return Fail(c.message, kStopRequested);
  target.SortBySum();
  if (StopRequested(c.pFlags)) return Fail(c.message, kStopRequested);
  dQuick = c.sourceIndex.QuickPass(target, c.pFlags);
  if (c.dQuickFilter > 0.0 && c.dQuickFilter > dQuick) return true;
  if (StopRequested(c.pFlags)) return Fail(c.message, kStopRequested);
  if (target.Count() > 0 && !target.SortTies(file.Bytes(), nLength, nWindow16, c.pFlags) &&
      !StopRequested(c.pFlags)) {
    return Fail(c.message, "Unable to allocate enough memory to load file: ", c.pszPath);
  }
  if (StopRequested(c.pFlags)) return Fail(c.message, kStopRequested);
  c.segments.m_nCount = 0;
  bool bNoMemory = false;
  const ExactPassInput input{&c.sourceIndex, &target,  c.pSource, c.nSourceLength,
                             file.Bytes(),   nLength, c.nWindow};
  dCc = ExactPass(input, c.pCoverage, c.segments, c.pFlags, c.pStatus, &bNoMemory);
  if (bNoMemory) return Fail(c.message, "Unable to allocate enough memory to load file: ", c.pszPath);
  if (StopRequested(c.pFlags)) return Fail(c.message, kStopRequested);
  return true;
}

bool CompareFile(const Comparison& c, std::uint32_t& nTargetLength, double& dQuick, double& dCc) {
  CFileBytes file;
  if (!file.Open(c.pszPath)) return Fail(c.message, "Unable to open file: ", c.pszPath);
  if (file.TooLarge()) {
    return Fail(c.message, "File is too large to compare (2 GiB or more): ", c.pszPath);
  }
  nTargetLength = file.Length32();
  if (!file.Allocate()) {
    return Fail(c.message, "Unable to allocate enough memory to load file: ", c.pszPath);
  }
  if (StopRequested(c.pFlags)) return Fail(c.message, kStopRequested);
  if (!file.Read()) return Fail(c.message, "Problem trying to read file: ", c.pszPath);
  file.Close();
  if (StopRequested(c.pFlags)) return Fail(c.message, kStopRequested);
  return CompareLoaded(c, file, dQuick, dCc);
}

}  // namespace

bool CompareTarget(const std::uint8_t* pSource, std::uint32_t nSourceLength,
                   std::uint8_t* pCoverage, const CWindowSumIndex& sourceIndex,
                   const char* pszTargetPath, std::uint32_t& nTargetLength, std::uint32_t nWindow,
                   const CRequestFlags* pFlags, StatusLine* pStatus, double& dQuick,
                   double dQuickFilter, double& dCc, std::int32_t& nTimeMs, CTextString& message,
                   SegmentArray& segments) {
  const CElapsed elapsed;
  nTargetLength = 0;
  const Comparison c{pSource, nSourceLength, pCoverage,    sourceIndex, pszTargetPath, nWindow,
                     pFlags,  pStatus,       dQuickFilter, message,     segments};
  const bool bResult = CompareFile(c, nTargetLength, dQuick, dCc);
  nTimeMs = elapsed.Milliseconds();
  return bResult;
}
