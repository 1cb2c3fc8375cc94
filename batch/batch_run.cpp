// The batch run: source stage, report, one comparison and one row per
// selected file, the skip and stop protocol, and the end step.
#include "batch/batch_run.h"

#include <cstdarg>
#include <memory>
#include <new>

#include "batch/report.h"
#include "batch/segment_stats.h"
#include "engine/file_bytes.h"
#include "engine/segment_array.h"
#include "engine/target_comparison.h"
#include "engine/window_sum_index.h"
#include "platform/file_system.h"
#include "platform/temp_folder.h"
#include "support/text_string.h"

namespace {

const char kNoMemory[] = "Unable to allocate enough memory to load file: ";

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
Format(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  va_list copy;
  va_copy(copy, args);
  const int nLength = std::vsnprintf(nullptr, 0, pszFormat, copy);
  va_end(copy);
  std::string strText(nLength > 0 ? static_cast<std::size_t>(nLength) : 0, '\0');
  if (nLength > 0) std::vsnprintf(strText.data(), strText.size() + 1, pszFormat, args);
  va_end(args);
  return strText;
}

void SetStatus(RunHost& host, const char* pszText) {
  if (StatusLine* pStatus = host.GetStatusLine()) pStatus->SetText(pszText);
}

bool Fail(CTextString& message, const char* pszText, const char* pszPath) {
  message.Assign(pszText);
  message.Append(pszPath);
  return false;
}

// The source, read whole and indexed once for every comparison of the run.
struct Source {
  CFileBytes file;
  CWindowSumIndex index;
  std::uint32_t nLength = 0;
};

// Reads and indexes the source. False on a failure (with its message) and
// when a stop request ends the stage early (message untouched).
bool LoadSource(const char* pszPath, std::uint16_t nWindow, const CRequestFlags& flags,
                Source& source, CTextString& message) {
  if (!source.file.Open(pszPath)) return Fail(message, "Unable to open file: ", pszPath);
  if (source.file.TooLarge()) {
    return Fail(message, "File is too large to compare (2 GiB or more): ", pszPath);
  }
  source.nLength = source.file.Length32();
  if (nWindow > source.nLength) {
    return Fail(message, "Comparison window size is too big for the selected file: ", pszPath);
  }
  if (!source.file.Allocate()) return Fail(message, kNoMemory, pszPath);
  if (!source.file.Read()) return Fail(message, "Problem trying to read file: ", pszPath);
  source.file.Close();
  const std::uint8_t* pBytes = source.file.Bytes();
  if (!source.index.Build(pBytes, source.nLength, nWindow)) {
    return Fail(message, kNoMemory, pszPath);
  }
  if (flags.IsStopRequested()) return false;
  source.index.SortBySum();
  if (flags.IsStopRequested()) return false;
  if (source.index.Count() > 0 && !source.index.SortTies(pBytes, source.nLength, nWindow, &flags) &&
      !flags.IsStopRequested()) {
    return Fail(message, kNoMemory, pszPath);
  }
  return !flags.IsStopRequested();
}

// Everything one run owns between the source stage and its end.
class CBatchRun {
 public:
  CBatchRun(const BatchJob& job, CRequestFlags& flags, RunHost& host)
      : m_job(job),
        m_flags(flags),
        m_host(host),
        m_nWindow(static_cast<std::uint16_t>(job.m_nWindowSize & 0xFFFF)) {}

  BatchOutcome Run();

 private:
  bool MakeReportPath();
  bool PrepareBuffers();
  BatchOutcome CompareAll();
  void CompareOne(long nIndex, long nCount, const std::string& strEntry);
  void WriteRow(long nIndex, long nCount, BatchRow& row, bool bResult);
  BatchOutcome Finish(BatchOutcome outcome);

  const BatchJob& m_job;
  CRequestFlags& m_flags;
  RunHost& m_host;
  std::uint16_t m_nWindow;
  Source m_source;
  CTextString m_message;
  CTextString m_reportPath;
  CReportFile m_report;
  bool m_bReportCreated = false;
  std::unique_ptr<std::uint8_t[]> m_pCoverage;
  SegmentArray m_segments;
};

BatchOutcome CBatchRun::Run() {
  const char* pszSource = m_job.m_strSourceFile.c_str();
  SetStatus(m_host, Format("Processing %s", pszSource).c_str());
  const bool bSourceReady = LoadSource(pszSource, m_nWindow, m_flags, m_source, m_message);
  const bool bPathMade = MakeReportPath();
  if (m_flags.IsStopRequested()) {
    m_message.Assign("Stop requested");
    return Finish(BatchOutcome::kStoppedEarly);
  }
  if (!bSourceReady) return Finish(BatchOutcome::kSourceFailed);
  if (!bPathMade) return Finish(BatchOutcome::kReportFailed);
  if (!m_report.Create(m_reportPath.m_pszData)) {
    Fail(m_message, "Can't create output file: ", m_reportPath.m_pszData);
    return Finish(BatchOutcome::kReportFailed);
  }
  m_bReportCreated = true;
  m_host.ReportCreated(m_reportPath.m_pszData);
  m_report.WriteHeader({m_nWindow, m_job.m_dQuickFilter, pszSource, m_source.nLength,
                        m_job.m_strDirectory.c_str(),
                        static_cast<long>(m_job.m_astrSelectedFiles.size())});
  if (!PrepareBuffers()) {
    Fail(m_message, kNoMemory, pszSource);
    return Finish(BatchOutcome::kSourceFailed);
  }
  return Finish(CompareAll());
}

// The report's path: the one the job names, or a time-stamped name in the
// report folder. False, with the folder's message, when there is no folder.
bool CBatchRun::MakeReportPath() {
  if (!m_job.m_strReportPath.empty()) {
    m_reportPath.Assign(m_job.m_strReportPath.c_str());
    return true;
  }
  std::string strFolder, strMessage;
  if (!zentor::GetTempFolder(strFolder, strMessage)) {
    if (m_message.IsEmpty()) m_message.Assign(strMessage.c_str());
    return false;
  }
  ::MakeReportPath(strFolder.c_str(), m_reportPath);
  return true;
}

bool CBatchRun::PrepareBuffers() {
  m_pCoverage.reset(new (std::nothrow) std::uint8_t[m_source.nLength + 1]);
  const double dCapacity = static_cast<double>(m_source.nLength) / m_nWindow + 1.0;
  return m_pCoverage && m_segments.Allocate(static_cast<std::uint32_t>(dCapacity));
}

BatchOutcome CBatchRun::CompareAll() {
  const auto nCount = static_cast<long>(m_job.m_astrSelectedFiles.size());
  for (long j = 0; j < nCount; ++j) {
    CompareOne(j, nCount, m_job.m_astrSelectedFiles[static_cast<std::size_t>(j)]);
    if (m_report.Failed()) {
      Fail(m_message, "Problem writing output file: ", m_reportPath.m_pszData);
      return BatchOutcome::kWriteFailed;
    }
    const std::uint16_t nFlags = m_flags.Word();
    if (nFlags & 0x00FF) {
      if (!(nFlags & 0xFF00)) return BatchOutcome::kStopped;
      m_flags.Clear();
    }
    m_message.Assign("");
  }
  return BatchOutcome::kCompleted;
}

void CBatchRun::CompareOne(long nIndex, long nCount, const std::string& strEntry) {
  SetStatus(m_host,
            Format("Comparing %ld of %ld (%s) ", nIndex + 1, nCount, strEntry.c_str()).c_str());
  CTextString targetPath;
  targetPath.JoinPath(m_job.m_strDirectory.c_str(), strEntry.c_str());
  BatchRow row;
  row.strFile = strEntry;
  const bool bResult =
      CompareTarget(m_source.file.Bytes(), m_source.nLength, m_pCoverage.get(), m_source.index,
                    targetPath.m_pszData, row.nLength, m_nWindow, &m_flags, m_host.GetStatusLine(),
                    row.dQuick, m_job.m_dQuickFilter, row.dCc, row.nTimeMs, m_message, m_segments);
  if (m_flags.IsSkipRequested()) m_message.ReplaceAll("Stop requested", "File skipped");
  WriteRow(nIndex, nCount, row, bResult);
}

void CBatchRun::WriteRow(long nIndex, long nCount, BatchRow& row, bool bResult) {
  row.bFull = row.dCc != -1.0 && bResult;
  SegmentStats stats;
  if (row.bFull && !ComputeSegmentStats(m_segments.m_pnLengths.get(), m_segments.m_nCount, stats)) {
    row.bFull = false;
    Fail(m_message, kNoMemory, row.strFile.c_str());
  }
  row.strMessage = m_message.m_pszData;
  const ReportRow line{row.strFile.c_str(), row.nLength, row.dCc,
                       row.dQuick,          row.nTimeMs, row.strMessage.c_str()};
  if (row.bFull) {
    m_report.WriteFullRow(line, stats);
    row.nSegments = stats.nCount;
    row.nMaxSegment = stats.nMax;
    row.nMinSegment = stats.nMin;
    row.fMedianSegment = stats.fMedian;
  } else {
    m_report.WriteShortRow(line);
  }
  m_host.RowWritten(nIndex, nCount, row);
}

BatchOutcome CBatchRun::Finish(BatchOutcome outcome) {
  if (m_report.IsOpen() && !m_report.Close() && outcome != BatchOutcome::kWriteFailed) {
    Fail(m_message, "Problem writing output file: ", m_reportPath.m_pszData);
    outcome = BatchOutcome::kWriteFailed;
  }
  m_pCoverage.reset();
  m_segments = SegmentArray{};
  if (m_bReportCreated && zentor::FileExists(m_reportPath.m_pszData)) {
    m_host.OpenReport(m_reportPath.m_pszData);
  }
  if (!m_message.IsEmpty()) m_host.ShowMessage(m_message.m_pszData);
  SetStatus(m_host, "");
  m_host.RunFinished();
  return outcome;
}

}  // namespace

BatchOutcome RunBatch(const BatchJob& job, CRequestFlags& flags, RunHost& host) {
  if (job.m_astrSelectedFiles.empty()) {
    host.ShowMessage("You must select at least one file to process.");
    SetStatus(host, "");
    host.RunFinished();
    return BatchOutcome::kNothingSelected;
  }
  CBatchRun run(job, flags, host);
  return run.Run();
}
