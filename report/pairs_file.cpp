// Creating the pairs file, in the report folder when no path is given, and
// writing its lines.
#include "report/pairs_file.h"

#include <ctime>

#include "batch/report.h"
#include "platform/temp_folder.h"
#include "support/format_text.h"
#include "support/text_string.h"

namespace zentor {

namespace {

constexpr char kEnding[] = ".ZentorPairs.txt";

// The time-stamped path in the folder, with "-n" before its ending from the
// second try on.
std::string TimeStampedPath(const std::string& strFolder, int n) {
  CTextString path;
  zentor::MakeReportPath(strFolder.c_str(), path);
  std::string strPath = path.m_pszData;
  const std::string strReportEnding = ".Zentor.txt";
  if (strPath.size() >= strReportEnding.size() &&
      strPath.compare(strPath.size() - strReportEnding.size(), strReportEnding.size(),
                      strReportEnding) == 0) {
    strPath.resize(strPath.size() - strReportEnding.size());
  }
  if (n > 1) strPath += "-" + std::to_string(n);
  return strPath + kEnding;
}

}  // namespace

std::string PairsLine(const std::string& strFileA, const std::string& strFileB, double dAInB,
                      double dBInA, std::uint32_t nLengthA, std::uint32_t nLengthB) {
  return FormatText("%s\t%s\t%.6f\t%.6f\t%u\t%u\n", ReportField(strFileA.c_str()).c_str(),
                    ReportField(strFileB.c_str()).c_str(), dAInB, dBInA, nLengthA, nLengthB);
}

CPairsFile::~CPairsFile() {
  if (m_pFile != nullptr) std::fclose(m_pFile);
}

bool CPairsFile::Create(const std::string& strPath, std::string& strMessage) {
  if (!strPath.empty()) {
    m_strPath = strPath;
    m_pFile = zentor::CreateReportFile(strPath.c_str());
  } else {
    std::string strFolder;
    if (!zentor::GetTempFolder(strFolder, strMessage)) return false;
    constexpr int kMaxNumber = 9999;
    for (int n = 1; n <= kMaxNumber && m_pFile == nullptr; ++n) {
      m_strPath = TimeStampedPath(strFolder, n);
      bool bNameTaken = false;
      m_pFile = zentor::CreateNewReportFile(m_strPath.c_str(), bNameTaken);
      if (m_pFile == nullptr && !bNameTaken) break;
    }
  }
  if (m_pFile == nullptr) {
    strMessage = "Can't create output file: " + m_strPath;
    return false;
  }
  Write(kPairsHeader);
  return true;
}

void CPairsFile::Write(const std::string& strLine) {
  if (m_pFile == nullptr || m_bFailed) return;
  if (std::fwrite(strLine.data(), 1, strLine.size(), m_pFile) != strLine.size() ||
      std::fflush(m_pFile) != 0) {
    m_bFailed = true;
  }
}

bool CPairsFile::Close() {
  if (m_pFile == nullptr) return !m_bFailed;
  if (std::fclose(m_pFile) != 0) m_bFailed = true;
  m_pFile = nullptr;
  return !m_bFailed;
}

}  // namespace zentor
