// The report of a run: a tab-separated text file named after the local time,
// with a header block that records the job and one row per selected file.
// Write errors are remembered, so the run can tell the user the report is
// incomplete instead of handing over a broken file as if it were whole. The
// header and each row go to the file whole, in one write, as soon as they are
// written, so a run that ends in any way leaves only whole rows behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "batch/batch_row.h"
#include "batch/run_header.h"
#include "support/format_text.h"

class CTextString;

namespace zentor {

// "%Y_%m_%d_%H_%M_%S.Zentor.txt" of the given local time.
std::string ReportFileName(const std::tm& localTime);

// The report's path: the folder (trimmed, a separator added where needed)
// joined with the name made from the current local time.
void MakeReportPath(const char* pszFolder, CTextString& path);

// The report path with the number n before its ".Zentor.txt" ending
// ("..._09.Zentor.txt" becomes "..._09-2.Zentor.txt"), or at its end when it
// has no such ending: the name to try when the time-stamped one is taken.
std::string NumberedReportPath(const std::string& strPath, int n);

class CReportFile {
 public:
  CReportFile() = default;
  ~CReportFile() { Close(); }
  CReportFile(const CReportFile&) = delete;
  CReportFile& operator=(const CReportFile&) = delete;

  // Creates (or empties) the file at the path.
  bool Create(const char* pszPath);
  // Creates the file only when nothing is at the path; bNameTaken tells when
  // something is.
  bool CreateNew(const char* pszPath, bool& bNameTaken);
  // Writes to a stream that stays open (standard output); Close flushes it.
  void Attach(std::FILE* pStream);
  bool IsOpen() const { return m_pFile != nullptr; }
  void WriteHeader(const RunHeader& header);
  // A full row (the exact pass ran to its end) with its run statistics, any
  // other with those columns empty.
  void WriteRow(const BatchRow& row);
  // Closes the file; false when it or any write before it failed.
  bool Close();
  bool Failed() const { return m_bFailed; }

 private:
  ZENTOR_PRINTF_FORMAT(2, 3) void Print(const char* pszFormat, ...);
  // Hands what was printed to the system.
  void Flush();

  std::FILE* m_pFile = nullptr;
  bool m_bOwned = true;  // closed by Close; false for an attached stream
  bool m_bFailed = false;
};

// A text as it may stand in a report field: on systems whose file names may
// hold tabs and line breaks, each of those becomes '?', so a row stays a row.
std::string ReportField(const char* pszText);

}  // namespace zentor
