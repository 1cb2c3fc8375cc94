// Writing the report file: its name, header lines and rows.
#include "batch/report.h"

#include <cstdarg>

#include "batch/outcome_words.h"
#include "platform/temp_folder.h"
#include "support/text_string.h"

namespace zentor {

// strftime gives 0 when the text does not fit, so the name would then be empty rather than cut
// short. Every number is zero-padded, so names sort by time as plain text.
std::string ReportFileName(const std::tm& localTime) {
  char szName[128];
  const std::size_t nLength =
      std::strftime(szName, sizeof szName, "%Y_%m_%d_%H_%M_%S.Zentor.txt", &localTime);
  return std::string(szName, nLength);
}

// Falls back to a fixed name when the time cannot be converted to local time. localtime's result
// lives in storage shared with later calls, so it is turned into a name at once.
void MakeReportPath(const char* pszFolder, CTextString& path) {
  const std::time_t now = std::time(nullptr);
  const std::tm* pLocal = std::localtime(&now);
  const std::string strName = pLocal ? ReportFileName(*pLocal) : std::string("Zentor.txt");
  path.JoinPath(pszFolder, strName.c_str());
}

std::string NumberedReportPath(const std::string& strPath, int n) {
  static const std::string kEnding = ".Zentor.txt";
  char szNumber[16];
  std::snprintf(szNumber, sizeof szNumber, "-%d", n);
  const std::string strNumber = szNumber;
  // The length is tested first because the subtraction would wrap around for a path shorter than
  // the ending. With n = 2, "a.Zentor.txt" has 12 characters and the ending 11, so the one
  // character before it is kept and the result is "a-2.Zentor.txt".
  if (strPath.size() < kEnding.size() ||
      strPath.compare(strPath.size() - kEnding.size(), kEnding.size(), kEnding) != 0) {
    return strPath + strNumber;
  }
  return strPath.substr(0, strPath.size() - kEnding.size()) + strNumber + kEnding;
}

// Null counts as empty text. Each character is replaced one for one, so the field keeps its
// length; with any other path form the text passes through unchanged.
std::string ReportField(const char* pszText) {
  std::string strField = pszText ? pszText : "";
  if constexpr (zentor::kNativePathForm == zentor::PathForm::Posix) {
    for (char& c : strField) {
      if (c == '\t' || c == '\r' || c == '\n') c = '?';
    }
  }
  return strField;
}

bool CReportFile::Create(const char* pszPath) {
  Close();
  // Cleared after Close, which may itself set the flag for the previous file.
  m_bFailed = false;
  m_pFile = zentor::CreateReportFile(pszPath);
  return m_pFile != nullptr;
}

bool CReportFile::CreateNew(const char* pszPath, bool& bNameTaken) {
  Close();
  m_bFailed = false;
  m_pFile = zentor::CreateNewReportFile(pszPath, bNameTaken);
  return m_pFile != nullptr;
}

void CReportFile::Attach(std::FILE* pStream) {
  Close();
  m_bFailed = false;
  m_pFile = pStream;
  // Must follow Close, which needs the previous stream's ownership to choose between closing and
  // flushing, and then sets the flag back to true.
  m_bOwned = false;
}

// Formats the line first and writes it with one call, so that a row longer
// than the stream's buffer still reaches the file in one piece.
void CReportFile::Print(const char* pszFormat, ...) {
  if (m_pFile == nullptr) return;
  va_list args;
  va_start(args, pszFormat);
  std::string strLine;
  // A line that cannot be formatted is not written at all. The failure flag stays set through
  // later successful writes, until another file is created or attached.
  if (!zentor::FormatTextList(strLine, pszFormat, args) ||
      std::fwrite(strLine.data(), 1, strLine.size(), m_pFile) != strLine.size()) {
    m_bFailed = true;
  }
  va_end(args);
}

void CReportFile::Flush() {
  if (m_pFile != nullptr && std::fflush(m_pFile) != 0) m_bFailed = true;
}

// The last line names the ten columns that WriteRow fills, so the two must change together.
void CReportFile::WriteHeader(const RunHeader& h) {
  Print("=== Morvane ===\n");
  Print("Zentor\n");
  Print("ComparisonWindowSize\t%u\n", h.window.Bytes());
  Print("QuickFilter\t%4.2lf\n", h.dQuickFilter);
  Print("SourceFileToCompare\t%s\n", ReportField(h.strSourceFile.c_str()).c_str());
  Print("SourceFileToCompareLen\t%ld\n", static_cast<long>(h.nSourceLength));
  Print("DirectoryToCompare\t%s\n", ReportField(h.strDirectory.c_str()).c_str());
  Print("NumberOfFilesToCompare\t%ld\n", h.nFileCount);
  Print("File\tLen\tcc\tcc_quick\ttime(ms)\tnseg\tmax_seg\tmin_seg\tmed_seg\tmsg\n");
  Flush();
}

void CReportFile::WriteRow(const BatchRow& r) {
  const std::string strFile = ReportField(r.strFile.c_str());
  // The message is cleaned as well as the name, because it may end in the target's path.
  const std::string strMessage = ReportField(RowMessage(r).c_str());
  if (r.bFull) {
    const SegmentStats& s = r.segments;
    Print("%s\t%ld\t%6.4lf\t%6.4lf\t%ld\t%ld\t%ld\t%ld\t%3.1f\t%s\n", strFile.c_str(),
          static_cast<long>(r.nLength), r.dCc, r.dQuick, static_cast<long>(r.nTimeMs),
          static_cast<long>(s.nCount), static_cast<long>(s.nMax), static_cast<long>(s.nMin),
          static_cast<double>(s.fMedian), strMessage.c_str());
  } else {
    // The five tabs in a row leave the four segment columns empty and keep the message in the
    // tenth column.
    Print("%s\t%ld\t%6.4lf\t%6.4lf\t%ld\t\t\t\t\t%s\n", strFile.c_str(),
          static_cast<long>(r.nLength), r.dCc, r.dQuick, static_cast<long>(r.nTimeMs),
          strMessage.c_str());
  }
  Flush();
}

// Calling it again is harmless: without a stream it only repeats the result. Ownership returns to
// true so that a file created next is closed, not just flushed.
bool CReportFile::Close() {
  if (m_pFile == nullptr) return !m_bFailed;
  if ((m_bOwned ? std::fclose(m_pFile) : std::fflush(m_pFile)) != 0) m_bFailed = true;
  m_pFile = nullptr;
  m_bOwned = true;
  return !m_bFailed;
}

}  // namespace zentor
