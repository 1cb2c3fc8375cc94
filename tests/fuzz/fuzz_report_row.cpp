// Report rows from any file name, message and numbers: each row must be one
// line of exactly ten tab-separated fields.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch/report.h"
#include "tests/fuzz/fuzz_input.h"

using namespace zentor;  // the engine and batch names under test

namespace {

// Reads from the start whatever the stream's position, and appends by count, so zero bytes in the
// row are kept.
std::string ReadAll(std::FILE* pFile) {
  std::string strText;
  std::rewind(pFile);
  char buffer[4096];
  std::size_t nRead = 0;
  while ((nRead = std::fread(buffer, 1, sizeof buffer, pFile)) > 0) strText.append(buffer, nRead);
  return strText;
}

// The file is made once per process and its path reused, so a long run doesn't leave a new file
// for each input. mkstemp writes the name into its argument, which is why the template is a local
// array.
std::string ReportPath() {
  static const std::string strPath = [] {
    char szPath[] = "/tmp/zentor-fuzz-report-XXXXXX";
    const int nFile = mkstemp(szPath);
    if (nFile >= 0) std::fclose(fdopen(nFile, "w"));
    return std::string(szPath);
  }();
  return strPath;
}

// Builds the bit pattern from eight bytes, highest first, so NaN, infinities and denormals can all
// occur. Bytes 3F F0 and six zeros give 1.0; an exhausted input gives 0.0.
double Number(zentor_fuzz::CFuzzInput& input) {
  std::uint64_t nBits = 0;
  for (int i = 0; i < 8; ++i) nBits = nBits << 8 | input.Byte();
  double dValue = 0;
  std::memcpy(&dValue, &nBits, sizeof dValue);
  return dValue;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  zentor_fuzz::CFuzzInput input(pData, nSize);
  const double dCc = Number(input);
  const double dQuick = Number(input);
  const bool bFull = input.Byte() % 2 == 0;
  BatchRow row;
  row.bFull = bFull;
  SegmentStats& stats = row.segments;
  // The factors spread one byte over a wide range: 255 * 65793 = 16777215, and 255 * 16843009 =
  // 4294967295, the largest 32-bit value.
  stats.nCount = input.Byte() * 65793u;
  stats.nMax = input.Byte() * 16843009u;
  stats.nMin = input.Byte();
  stats.fMedian = static_cast<float>(Number(input));
  // The name ends at the first zero byte and the path takes all that follows, so both may hold
  // tabs and line breaks, which must not reach the row as they are.
  row.strFile = input.Text();
  // The message names the path of a file that could not be opened.
  row.eLoadProblem = LoadProblem::kCannotOpen;
  row.strPath = input.Rest();
  row.nLength = 0xFFFFFFFFu;
  row.dCc = dCc;
  row.dQuick = dQuick;
  row.nTimeMs = -1;

  CReportFile report;
  zentor_fuzz::Require(report.Create(ReportPath().c_str()), "the report is created");
  report.WriteRow(row);
  // The report must be closed before it is opened again below, or the row could still sit in a
  // buffer.
  zentor_fuzz::Require(report.Close(), "the row is written");
  std::FILE* pFile = std::fopen(ReportPath().c_str(), "rb");
  zentor_fuzz::Require(pFile != nullptr, "the report is read back");
  const std::string strRow = ReadAll(pFile);
  std::fclose(pFile);
  zentor_fuzz::Require(!strRow.empty() && strRow.back() == '\n', "a row ends its line");
  // The first line break must also be the last byte, so none can come from the name or the
  // message.
  zentor_fuzz::Require(strRow.find('\n') == strRow.size() - 1, "a row is one line");
  zentor_fuzz::Require(strRow.find('\r') == std::string::npos, "a row holds no CR");
  std::size_t nTabs = 0;
  for (char c : strRow) nTabs += c == '\t' ? 1 : 0;
  // Nine tabs separate ten fields; one tab let through from the name would make ten.
  zentor_fuzz::Require(nTabs == 9, "a row has ten fields");
  return 0;
}
