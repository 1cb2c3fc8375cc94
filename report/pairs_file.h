// The tab-separated file of an all-pairs run: one header line naming the
// columns, then one line per pair, each written whole and handed to the
// system at once, so a run that is stopped keeps every pair written so far.
//
//   file_a  file_b  a_in_b  b_in_a  len_a  len_b
//
// The shares with six decimals, the lengths in bytes; a tab, CR or LF in a
// name becomes '?' where the system's file names may hold them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zentor {

inline constexpr char kPairsHeader[] = "file_a\tfile_b\ta_in_b\tb_in_a\tlen_a\tlen_b\n";

// One line of the file.
std::string PairsLine(const std::string& strFileA, const std::string& strFileB, double dAInB,
                      double dBInA, std::uint32_t nLengthA, std::uint32_t nLengthB);

class CPairsFile {
 public:
  CPairsFile() = default;
  ~CPairsFile();
  CPairsFile(const CPairsFile&) = delete;
  CPairsFile& operator=(const CPairsFile&) = delete;

  // Creates the file at the path the user named (emptied when it exists), or,
  // with an empty path, a new time-stamped file in the report folder
  // ("YYYY_MM_DD_HH_MM_SS.ZentorPairs.txt", "-2", "-3", ... before the ending
  // when the name is taken). Writes the header. False with a message.
  bool Create(const std::string& strPath, std::string& strMessage);
  const std::string& Path() const { return m_strPath; }
  void Write(const std::string& strLine);
  bool Failed() const { return m_bFailed; }
  // False when the close or any write failed.
  bool Close();

 private:
  std::FILE* m_pFile = nullptr;
  std::string m_strPath;
  bool m_bFailed = false;
};

}  // namespace zentor
