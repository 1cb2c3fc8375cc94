// The tab-separated file of an all-pairs run: lines that record how the run
// was made (its window and options, a name and a value each), one line naming
// the columns, then one line per pair, each written whole and handed to the
// system at once, so a run that is stopped keeps every pair written so far.
//
//   Window       64
//   MinShared    0
//   Directory    archive         (empty with a list)
//   Filter       *.txt           (empty with a list)
//   Subfolders   no              (yes with --subfolders)
//   TargetsFrom  list.txt        (empty without a list; "-" standard input)
//   Against      other.txt       (the second set's list; empty for one set)
//   file_a  file_b  a_in_b  b_in_a  len_a  len_b  identical
//
// The pairs start on line kPairsHeaderLines + 1. The shares with six
// decimals, the lengths in bytes, identical 1 when the two files hold the
// same bytes (else 0); a tab, CR or LF in a name becomes '?' where the
// system's file names may hold them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "report/output_file.h"

namespace zentor {

inline constexpr char kPairsColumns[] = "file_a\tfile_b\ta_in_b\tb_in_a\tlen_a\tlen_b\tidentical\n";
// The lines before the first pair, the column names' included.
inline constexpr int kPairsHeaderLines = 8;

// How the run was made, as its header records it.
struct PairsRunInfo {
  std::uint32_t nWindow = 0;
  double dMinShared = 0.0;
  std::string strDirectory;
  std::string strFilter;
  bool bSubfolders = false;
  std::string strTargetsFrom;
  std::string strAgainst;
};

// The header: the run's lines and the column names.
std::string PairsHeader(const PairsRunInfo& info);

// One line of the file.
std::string PairsLine(const std::string& strFileA, const std::string& strFileB, double dAInB,
                      double dBInA, std::uint32_t nLengthA, std::uint32_t nLengthB,
                      bool bIdentical);

class CPairsFile {
 public:
  // Creates the file at the path the user named (emptied when it exists), or,
  // with an empty path, a new time-stamped file in the report folder
  // ("YYYY_MM_DD_HH_MM_SS.ZentorPairs.txt", "-2", "-3", ... before the ending
  // when the name is taken). Writes the header. False with a message and the
  // system's reason.
  bool Create(const std::string& strPath, const std::string& strHeader, std::string& strMessage);
  // Writes to a stream that stays open (standard output), named strName.
  void Attach(std::FILE* pStream, const std::string& strName, const std::string& strHeader);
  const std::string& Path() const { return m_strPath; }
  // Writes the line and hands it to the system; false when it, or a write
  // before it, failed.
  bool Write(const std::string& strLine);
  // False when the close or any write failed.
  bool Close();
  // Why a write failed, with the system's reason.
  const std::string& Message() const { return m_file.Message(); }
  // A write failed because the file is a pipe whose reader has gone.
  bool ReaderGone() const { return m_file.ReaderGone(); }

 private:
  COutputFile m_file;
  std::string m_strPath;
};

}  // namespace zentor
