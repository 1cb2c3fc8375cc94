// Reading Zentor's report rows and file names.
#include "tests/e2e/report_file.h"

#include <windows.h>

#include <cstdlib>
#include <regex>

namespace {

// Ten tab-separated fields; the coefficients with four decimals, the median
// with one.
const std::regex kFullRow(
    "([^\\t]*)\\t(\\d+)\\t(-?\\d+\\.\\d{4})\\t(-?\\d+\\.\\d{4})\\t(-?\\d+)\\t(\\d+)\\t(\\d+)\\t"
    "(\\d+)\\t(\\d+\\.\\d)\\t([^\\t]*)");
// Five tabs follow the time, enclosing the four empty fields. The message is therefore group 6
// here, not group 10 as in a full row.
const std::regex kShortRow(
    "([^\\t]*)\\t(\\d+)\\t(-?\\d+\\.\\d{4})\\t(-?\\d+\\.\\d{4})\\t(-?\\d+)\\t\\t\\t\\t\\t([^\\t]*"
    ")");
// Only the number of digits is checked, so month 13 still passes as a name.
const std::regex kReportName(
    "(\\d{4})_(\\d{2})_(\\d{2})_(\\d{2})_(\\d{2})_(\\d{2})\\.Zentor\\.txt");

long ToLong(const std::string& strText) {
  return std::strtol(strText.c_str(), nullptr, 10);
}

// Works for both patterns because their first five groups are the same.
void ReadCommonFields(const std::smatch& match, ReportRow& row) {
  row.strFile = match[1];
  row.nLength = ToLong(match[2]);
  row.strCc = match[3];
  row.strQuick = match[4];
  row.dCc = std::strtod(row.strCc.c_str(), nullptr);
  row.dQuick = std::strtod(row.strQuick.c_str(), nullptr);
  row.nTimeMs = ToLong(match[5]);
}

}  // namespace

bool ParseReportRow(const std::string& strLine, ReportRow& row) {
  // Clears what an earlier line left behind, even when this line turns out not to be a row.
  row = ReportRow{};
  std::smatch match;
  if (std::regex_match(strLine, match, kFullRow)) {
    ReadCommonFields(match, row);
    row.bFull = true;
    row.nSegments = static_cast<unsigned long>(ToLong(match[6]));
    row.nMaxSegment = static_cast<unsigned long>(ToLong(match[7]));
    row.nMinSegment = static_cast<unsigned long>(ToLong(match[8]));
    row.strMedianSegment = match[9];
    row.strMessage = match[10];
    return true;
  }
  // No line fits both patterns: the segment fields need digits in one and must be empty in the
  // other. bFull and the segment values keep their defaults here.
  if (std::regex_match(strLine, match, kShortRow)) {
    ReadCommonFields(match, row);
    row.strMessage = match[6];
    return true;
  }
  return false;
}

bool IsReportFileName(const std::string& strName) {
  return std::regex_match(strName, kReportName);
}

long ReportAgeSeconds(const std::string& strName) {
  std::smatch match;
  // -1 stands for a name of another form and, below, for an impossible date.
  if (!std::regex_match(strName, match, kReportName)) return -1;
  SYSTEMTIME named{};
  named.wYear = static_cast<WORD>(ToLong(match[1]));
  named.wMonth = static_cast<WORD>(ToLong(match[2]));
  named.wDay = static_cast<WORD>(ToLong(match[3]));
  named.wHour = static_cast<WORD>(ToLong(match[4]));
  named.wMinute = static_cast<WORD>(ToLong(match[5]));
  named.wSecond = static_cast<WORD>(ToLong(match[6]));
  SYSTEMTIME now{};
  // Local time, because the age is measured against a name holding local time.
  GetLocalTime(&now);
  FILETIME namedTime{};
  FILETIME nowTime{};
  if (!SystemTimeToFileTime(&named, &namedTime) || !SystemTimeToFileTime(&now, &nowTime)) {
    return -1;
  }
  ULARGE_INTEGER nNamed{};
  nNamed.LowPart = namedTime.dwLowDateTime;
  nNamed.HighPart = namedTime.dwHighDateTime;
  ULARGE_INTEGER nNow{};
  nNow.LowPart = nowTime.dwLowDateTime;
  nNow.HighPart = nowTime.dwHighDateTime;
  // FILETIME counts steps of 100 ns, so 25000000 steps give 2 s, the fraction being dropped. The
  // subtraction is signed, so a name that lies in the future gives a negative age and not a huge
  // one.
  return static_cast<long>(
      (static_cast<long long>(nNow.QuadPart) - static_cast<long long>(nNamed.QuadPart)) /
      10000000LL);
}
