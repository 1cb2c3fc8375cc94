// Reading Zentor's report: the time-stamped file name, and the rows in their
// two printed forms (a full row with the segment statistics and a short row
// with four empty fields in their place).
#pragma once

#include <string>
#include <vector>

struct ReportRow {
  bool bFull = false;
  std::string strFile;
  long nLength = 0;
  std::string strCc;     // as printed, e.g. "1.0000" or "-1.0000"
  std::string strQuick;  // as printed
  double dCc = 0.0;
  double dQuick = 0.0;
  long nTimeMs = 0;
  unsigned long nSegments = 0;  // full rows only, like the three below
  unsigned long nMaxSegment = 0;
  unsigned long nMinSegment = 0;
  std::string strMedianSegment;  // as printed, e.g. "4194304.0"
  std::string strMessage;
};

// True when the line has one of the two forms, with every number printed as
// the report prints it.
bool ParseReportRow(const std::string& strLine, ReportRow& row);

// True when the name has the form YYYY_MM_DD_hh_mm_ss.Zentor.txt.
bool IsReportFileName(const std::string& strName);
// Seconds between the time in a report's name and the local time now.
long ReportAgeSeconds(const std::string& strName);

// The line with the column names.
inline constexpr const char* kReportColumns =
    "File\tLen\tcc\tcc_quick\ttime(ms)\tnseg\tmax_seg\tmin_seg\tmed_seg\tmsg";
