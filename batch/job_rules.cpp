// Reading and checking the window size and the quick filter of a job.
#include "batch/job_rules.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace zentor {

namespace {

// A parsed long kept within 32 bits without wrapping, so that a huge number
// stays out of range instead of turning into a valid size.
std::int32_t ClampToInt32(long nValue) {
  if (nValue < std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (nValue > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(nValue);
}

// A number of the whole form is written with digits, a sign, a point and an
// exponent only: no blank before or after it, and none of the other forms the
// C library also reads (hexadecimal, "inf", "nan").
bool IsWrittenAsANumber(const char* pszText) {
  if (pszText[0] == '\0') return false;
  for (const char* p = pszText; *p != '\0'; ++p) {
    const bool bDigit = *p >= '0' && *p <= '9';
    if (!bDigit && *p != '+' && *p != '-' && *p != '.' && *p != 'e' && *p != 'E') return false;
  }
  return true;
}

// The whole text as a long; a number too large for a long gives its limit.
bool ReadWholeLong(const char* pszText, long& nValue) {
  if (!IsWrittenAsANumber(pszText)) return false;
  char* pszEnd = nullptr;
  const long nParsed = std::strtol(pszText, &pszEnd, 10);
  if (pszEnd == pszText || *pszEnd != '\0') return false;
  nValue = nParsed;
  return true;
}

bool ReadWholeDouble(const char* pszText, double& dValue) {
  if (!IsWrittenAsANumber(pszText)) return false;
  char* pszEnd = nullptr;
  const double dParsed = std::strtod(pszText, &pszEnd);
  if (pszEnd == pszText || *pszEnd != '\0') return false;
  dValue = dParsed;
  return true;
}

}  // namespace

bool ReadWindowSize(const char* pszText, NumberForm form, std::int32_t& nValue) {
  long nParsed = 0;
  const bool bRead = form == NumberForm::kLeading ? std::sscanf(pszText, "%ld", &nParsed) == 1
                                                  : ReadWholeLong(pszText, nParsed);
  if (bRead) nValue = ClampToInt32(nParsed);
  return bRead;
}

bool ReadQuickFilter(const char* pszText, NumberForm form, double& dValue) {
  double dParsed = 0.0;
  const bool bRead = form == NumberForm::kLeading ? std::sscanf(pszText, "%lf", &dParsed) == 1
                                                  : ReadWholeDouble(pszText, dParsed);
  // Adding 0 turns a negative zero ("-0") into 0, which the report prints
  // as 0.00, not -0.00.
  if (bRead) dValue = dParsed + 0.0;
  return bRead;
}

const char* CheckWindowSize(std::int32_t nValue, WindowSize& size) {
  if (nValue < kMinWindowSize || nValue > kMaxWindowSize) return kWindowSizeMessage;
  size = WindowSize(static_cast<std::uint32_t>(nValue));
  return nullptr;
}

const char* QuickFilterProblem(double dValue) {
  return dValue >= 0.0 && dValue <= 1.0 ? nullptr : kQuickFilterMessage;
}

const char* TakeWindowSize(const char* pszText, NumberForm form, std::int32_t& nRead,
                           WindowSize& size) {
  if (!ReadWindowSize(pszText, form, nRead) && form == NumberForm::kWhole) {
    return kWindowSizeMessage;
  }
  return CheckWindowSize(nRead, size);
}

const char* TakeQuickFilter(const char* pszText, NumberForm form, double& dValue) {
  if (!ReadQuickFilter(pszText, form, dValue) && form == NumberForm::kWhole) {
    return kQuickFilterMessage;
  }
  return QuickFilterProblem(dValue);
}

}  // namespace zentor
