// Creating the pairs file, in the report folder when no path is given, and
// writing its lines.
#include "report/pairs_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include "batch/report.h"
#include "platform/temp_folder.h"
#include "support/format_text.h"
#include "support/text_string.h"

namespace zentor {

namespace {

// Formats the header and pair lines as tab-separated text and opens the place they go to: a path
// the user named, a new numbered file in the temp folder, or a stream already open. Create or
// Attach has to come before Write, since they give m_file its target and put the header ahead of
// the first pair.
constexpr char kEnding[] = ".ZentorPairs.txt";

// The time-stamped path in the folder, with "-n" before its ending from the
// second try on.
std::string TimeStampedPath(const std::string& strFolder, int n) {
  CTextString path;
  zentor::MakeReportPath(strFolder.c_str(), path);
  std::string strPath = path.m_pszData;
  const std::string strReportEnding = ".Zentor.txt";
  // Swaps the report's ending for this file's: "X.Zentor.txt" with n = 2 becomes
  // "X-2.ZentorPairs.txt". A path without that ending is kept whole.
  if (strPath.size() >= strReportEnding.size() &&
      strPath.compare(strPath.size() - strReportEnding.size(), strReportEnding.size(),
                      strReportEnding) == 0) {
    strPath.resize(strPath.size() - strReportEnding.size());
  }
  if (n > 1) strPath += "-" + std::to_string(n);
  return strPath + kEnding;
}

}  // namespace

std::string PairsHeader(const PairsRunInfo& info) {
  // Seven name lines and the column line make the eight of kPairsHeaderLines; a line added here
  // must be counted there too.
  return FormatText("Window\t%u\nMinShared\t%g\n", info.nWindow, info.dMinShared) + "Directory\t" +
         ReportField(info.strDirectory.c_str()) + "\nFilter\t" +
         ReportField(info.strFilter.c_str()) + "\nSubfolders\t" +
         (info.bSubfolders ? "yes" : "no") + "\nTargetsFrom\t" +
         ReportField(info.strTargetsFrom.c_str()) + "\nAgainst\t" +
         ReportField(info.strAgainst.c_str()) + "\n" + kPairsColumns;
}

std::string PairsLine(const std::string& strFileA, const std::string& strFileB, double dAInB,
                      double dBInA, std::uint32_t nLengthA, std::uint32_t nLengthB,
                      bool bIdentical) {
  return FormatText("%s\t%s\t%.6f\t%.6f\t%u\t%u\t%d\n", ReportField(strFileA.c_str()).c_str(),
                    ReportField(strFileB.c_str()).c_str(), dAInB, dBInA, nLengthA, nLengthB,
                    bIdentical ? 1 : 0);
}

bool CPairsFile::Create(const std::string& strPath, const std::string& strHeader,
                        std::string& strMessage) {
  if (!strPath.empty()) {
    m_strPath = strPath;
    if (!m_file.Create(strPath)) {
      strMessage = m_file.Message();
      return false;
    }
    return Write(strHeader);
  }
  std::string strFolder;
  if (!zentor::GetTempFolder(strFolder, strMessage)) return false;
  constexpr int kMaxNumber = 9999;
  std::FILE* pFile = nullptr;
  int nError = 0;
  // Only a taken name leads to the next number; another failure, such as a folder that can't be
  // written, would repeat for each n and ends the loop.
  for (int n = 1; n <= kMaxNumber && pFile == nullptr; ++n) {
    m_strPath = TimeStampedPath(strFolder, n);
    bool bNameTaken = false;
    pFile = zentor::CreateNewReportFile(m_strPath.c_str(), bNameTaken);
    // Saved at once, because later calls may change errno before the message is built.
    nError = errno;
    if (pFile == nullptr && !bNameTaken) break;
  }
  if (pFile == nullptr) {
    strMessage = "Can't create output file: " + m_strPath + " (" + std::strerror(nError) + ")";
    return false;
  }
  m_file.Adopt(pFile, m_strPath);
  return Write(strHeader);
}

void CPairsFile::Attach(std::FILE* pStream, const std::string& strName,
                        const std::string& strHeader) {
  m_strPath = strName;
  m_file.Attach(pStream, strName);
  Write(strHeader);
}

bool CPairsFile::Write(const std::string& strLine) {
  m_file.Write(strLine);
  // The line's own write result is not looked at, so Flush has to answer for both.
  return m_file.Flush();
}

bool CPairsFile::Close() {
  return m_file.Close();
}

}  // namespace zentor
