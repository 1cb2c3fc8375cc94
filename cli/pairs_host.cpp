// Progress, notes and outputs of an all-pairs run as they arrive.
#include "cli/pairs_host.h"

#include <algorithm>
#include <cstdint>

#include "batch/file_listing.h"
#include "batch/outcome_words.h"
#include "cli/error_line.h"
#include "cli/run_notes.h"
#include "cli/run_steps.h"
#include "platform/file_system.h"
#include "platform/terminal.h"

namespace zentor::cli {

CPairsHost::CPairsHost(const Options& options, const AllPairsJob& job, CRequestFlags& flags,
                       std::FILE* pOut, std::FILE* pErr, CPairsFile& file, bool bShowProgress)
    : m_options(options),
      m_job(job),
      m_flags(flags),
      m_pErr(pErr),
      m_file(file),
      m_bProgress(bShowProgress),
      m_line(pErr),
      m_out(pOut, flags) {
  // The width is asked for once, so a terminal resized during the run keeps the old limit.
  m_nColumns = m_bProgress ? TerminalColumns(pErr) : 0;
  m_counts.nFiles = job.astrFiles.size();
}

std::string CPairsHost::FilePath(long nFile) const {
  return JoinName(m_job.strDirectory, m_job.astrFiles[static_cast<std::size_t>(nFile)].c_str());
}

void CPairsHost::StartPage(PairsPageJob pageJob) {
  std::vector<std::uint32_t> anLengths;
  for (std::size_t n = 0; n < m_job.astrFiles.size(); ++n) {
    std::int64_t nLength = 0;
    // A length beyond 32 bits is capped at 0xFFFFFFFF, and a file whose length can't be had gets
    // 0. An entry is added either way, since the lengths must stay parallel to astrFiles, which is
    // indexed by file number.
    anLengths.push_back(
        GetFileLength(FilePath(static_cast<long>(n)).c_str(), nLength)
            ? static_cast<std::uint32_t>(std::min<std::int64_t>(nLength, 0xFFFFFFFF))
            : 0);
  }
  m_pPage = std::make_unique<CPairsPage>(std::move(pageJob), m_job.astrFiles, std::move(anLengths));
}

void CPairsHost::FilesIndexed(long nDone, long nFiles) {
  m_counts.nRead = static_cast<std::size_t>(nDone);
  // Recomputed at each call, so it becomes true only with the report in which nDone reaches
  // nFiles.
  m_bAllRead = nDone == nFiles;
  Show({PairsProgress::Stage::kIndexing, nDone, nFiles, 0});
}

void CPairsHost::FilesPaired(long nDone, long nFiles, long nPairs) {
  Show({PairsProgress::Stage::kPairing, nDone, nFiles, nPairs});
}

void CPairsHost::FileFailed(long nFile, LoadProblem problem) {
  // The progress line is on the same stream, so it has to go before the error line is printed.
  ClearProgress();
  const std::string strPath = FilePath(nFile);
  std::fputs(FileFailureLine(strPath, zentor::FileProblem(strPath.c_str()),
                             LoadProblemText(problem) + strPath)
                 .c_str(),
             m_pErr);
  ++m_counts.nFailed;
}

void CPairsHost::FileTooShort(long nFile, std::uint32_t nLength) {
  ++m_counts.nTooShort;
  if (m_options.bJson)
    WriteOut(JsonTooShortLine(m_job.astrFiles[static_cast<std::size_t>(nFile)], nLength));
}

// Passes one pair on in a fixed order: pairs file, JSON line, page, then the rows kept for the
// table. The pair is counted only after the outputs took it, and false tells the run to end
// because an output failed.
bool CPairsHost::PairFound(const PairRow& row) {
  const std::string& strA = m_job.astrFiles[row.nFileA];
  const std::string& strB = m_job.astrFiles[row.nFileB];
  if (!m_file.Write(PairsLine(strA, strB, row.dAInB, row.dBInA, row.nLengthA, row.nLengthB,
                              row.bIdentical))) {
    PairsFileFailed();
    // If only the reader went away, m_bFailed is still false and this returns true; the pair is
    // then neither kept nor counted.
    return !m_bFailed;
  }
  if (m_options.bJson) WriteOut(JsonPairLine(strA, strB, row));
  // WriteOut returns nothing, so its failure is seen through m_bFailed.
  if (m_bFailed) return false;
  if (m_pPage) m_pPage->AddPair(row);
  PairRow kept = row;
  // The copied row holds only pointers to the stretches, not the stretches themselves. They are
  // cleared because m_rows outlives this call; the page was given the full row above, and the
  // table needs only names, shares and the identical mark.
  kept.pStretchesA = kept.pStretchesB = nullptr;
  kept.nStretchesA = kept.nStretchesB = 0;
  m_rows.push_back(kept);
  ++m_counts.nPairs;
  if (row.bIdentical) ++m_counts.nIdentical;
  return true;
}

void CPairsHost::ClearProgress() {
  m_line.Clear();
}

void CPairsHost::WriteOut(const std::string& strText) {
  std::string strMessage;
  if (!m_out.Write(strText, strMessage)) Failed(strMessage);
}

void CPairsHost::Failed(const std::string& strMessage) {
  // Clears the progress line first, so the message starts on a line of its own.
  ClearProgress();
  PrintError(m_pErr, strMessage);
  m_bFailed = true;
  m_flags.RequestStop();
}

void CPairsHost::PairsFileFailed() {
  if (m_file.ReaderGone()) {
    m_out.ReaderGone();
  } else if (!m_bFailed) {
    Failed(m_file.Message());
  }
}

void CPairsHost::Show(const PairsProgress& progress) {
  if (!m_bProgress) return;
  // m_start is set when the host is constructed, so the time shown includes whatever happened
  // before the first file was indexed.
  const auto elapsed = std::chrono::steady_clock::now() - m_start;
  const long nSeconds =
      static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
  m_line.Show(FormatPairsProgress(progress, nSeconds, m_nColumns));
}

}  // namespace zentor::cli
