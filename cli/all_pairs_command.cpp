// The course of an all-pairs command: the files, the outputs, the run, the
// table and the exit status.
#include "cli/all_pairs_command.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>

#include "batch/file_listing.h"
#include "batch/outcome_words.h"
#include "cli/candidates.h"
#include "cli/error_line.h"
#include "cli/interrupt.h"
#include "cli/job_count.h"
#include "cli/pairs_progress.h"
#include "cli/run_command.h"
#include "cli/target_list.h"
#include "platform/file_system.h"
#include "platform/terminal.h"
#include "report/json_rows.h"
#include "report/local_time.h"
#include "report/output_file.h"
#include "report/pairs_file.h"
#include "report/pairs_page.h"
#include "report/printable_text.h"
#include "support/format_text.h"

namespace zentor::cli {

namespace {

std::string JsonPair(const std::string& strA, const std::string& strB, const PairRow& row) {
  return "{\"file_a\":" + JsonString(strA) + ",\"file_b\":" + JsonString(strB) +
         ",\"a_in_b\":" + JsonNumber(row.dAInB) + ",\"b_in_a\":" + JsonNumber(row.dBInA) +
         ",\"len_a\":" + std::to_string(row.nLengthA) +
         ",\"len_b\":" + std::to_string(row.nLengthB) + "}\n";
}

// The run's side on the terminal and in the files: progress on standard
// error, a line for each file that could not be read, each pair into the
// pairs file, the JSON Lines and the page as it arrives.
class CPairsHost : public CAllPairsHost {
 public:
  CPairsHost(const Options& options, const AllPairsJob& job, CRequestFlags& flags, std::FILE* pOut,
             std::FILE* pErr, CPairsFile& file)
      : m_options(options), m_job(job), m_flags(flags), m_pOut(pOut), m_pErr(pErr), m_file(file) {
    m_bProgress = IsTerminal(pErr);
    m_nColumns = m_bProgress ? TerminalColumns(pErr) : 0;
  }

  void StartPage(PairsPageJob pageJob) {
    std::vector<std::uint32_t> anLengths;
    for (const std::string& strName : m_job.astrFiles) {
      std::int64_t nLength = 0;
      const std::string strPath = JoinName(m_job.strDirectory, strName.c_str());
      anLengths.push_back(
          GetFileLength(strPath.c_str(), nLength)
              ? static_cast<std::uint32_t>(std::min<std::int64_t>(nLength, 0xFFFFFFFF))
              : 0);
    }
    m_pPage =
        std::make_unique<CPairsPage>(std::move(pageJob), m_job.astrFiles, std::move(anLengths));
  }

  void FilesIndexed(long nDone, long nFiles) override {
    Show({PairsProgress::Stage::kIndexing, nDone, nFiles, 0});
  }
  void FilesPaired(long nDone, long nFiles, long nPairs) override {
    Show({PairsProgress::Stage::kPairing, nDone, nFiles, nPairs});
  }
  void FileFailed(long nFile, LoadProblem problem) override {
    ClearProgress();
    const std::string& strName = m_job.astrFiles[static_cast<std::size_t>(nFile)];
    std::fprintf(m_pErr, "%s%s\n", LoadProblemText(problem),
                 Printable(JoinName(m_job.strDirectory, strName.c_str())).c_str());
    m_bFileFailed = true;
  }
  bool PairFound(const PairRow& row) override {
    const std::string& strA = m_job.astrFiles[row.nFileA];
    const std::string& strB = m_job.astrFiles[row.nFileB];
    m_file.Write(PairsLine(strA, strB, row.dAInB, row.dBInA, row.nLengthA, row.nLengthB));
    if (m_file.Failed()) return false;
    if (m_options.bJson && !WriteOut(JsonPair(strA, strB, row))) return false;
    if (m_pPage) m_pPage->AddPair(row);
    PairRow kept = row;
    kept.pStretchesA = kept.pStretchesB = nullptr;
    kept.nStretchesA = kept.nStretchesB = 0;
    m_rows.push_back(kept);
    return true;
  }

  void ClearProgress() {
    if (m_nShownWidth == 0) return;
    std::fprintf(m_pErr, "\r%s\r", std::string(m_nShownWidth, ' ').c_str());
    std::fflush(m_pErr);
    m_nShownWidth = 0;
    m_strShown.clear();
  }

  // Writes to standard output at once. Its reader gone (a pipe into "head"),
  // the run stops with the pairs so far, as on Ctrl-C; another failure is
  // told and gives false, which ends the run as a failed output. Nothing more
  // is written to it once one failed.
  bool WriteOut(const std::string& strText) {
    if (m_bOutClosed) return true;
    if (std::fputs(strText.c_str(), m_pOut) >= 0 && std::fflush(m_pOut) == 0) return true;
    const int nError = errno;
    m_bOutClosed = true;
    if (nError == EPIPE) {
      m_flags.RequestStop();
      return true;
    }
    ClearProgress();
    PrintError(m_pErr,
               std::string("Problem writing standard output (") + std::strerror(nError) + ")");
    return false;
  }

  const std::vector<PairRow>& Rows() const { return m_rows; }
  bool FileFailedSeen() const { return m_bFileFailed; }
  CPairsPage* Page() { return m_pPage.get(); }

 private:
  void Show(const PairsProgress& progress) {
    if (!m_bProgress) return;
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    const long nSeconds =
        static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    const std::string strLine = FormatPairsProgress(progress, nSeconds, m_nColumns);
    if (strLine == m_strShown) return;
    std::string strOutput = "\r" + strLine;
    if (m_nShownWidth > strLine.size()) strOutput.append(m_nShownWidth - strLine.size(), ' ');
    std::fputs(strOutput.c_str(), m_pErr);
    std::fflush(m_pErr);
    m_strShown = strLine;
    m_nShownWidth = std::max(m_nShownWidth, strLine.size());
  }

  const Options& m_options;
  const AllPairsJob& m_job;
  CRequestFlags& m_flags;
  std::FILE* m_pOut;
  std::FILE* m_pErr;
  CPairsFile& m_file;
  bool m_bProgress = false;
  int m_nColumns = 0;
  std::string m_strShown;
  std::size_t m_nShownWidth = 0;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
  std::unique_ptr<CPairsPage> m_pPage;
  std::vector<PairRow> m_rows;
  bool m_bFileFailed = false;
  bool m_bOutClosed = false;  // standard output failed or lost its reader
};

enum class Listed { kFailed, kComplete, kIncomplete };

// The files: the list's paths, or the directory's files by the filter. A
// directory listing that is not complete prints its notes.
Listed ListFiles(const Options& options, std::FILE* pErr, std::vector<std::string>& astrNames) {
  std::string strMessage;
  if (options.bTargetsFrom) {
    if (ReadTargetList(options.strTargetsFrom, options.bNullSeparated, astrNames, strMessage)) {
      return Listed::kComplete;
    }
    PrintError(pErr, strMessage);
    return Listed::kFailed;
  }
  CandidateListing listing =
      ListCandidates(options.job.strDirectory, options.strFilter, options.bSubfolders);
  if (!listing.strUnreadable.empty()) {
    PrintError(pErr, listing.strUnreadable);
    return Listed::kFailed;
  }
  if (!listing.strMessage.empty()) std::fprintf(pErr, "%s\n", listing.strMessage.c_str());
  astrNames = std::move(listing.astrNames);
  return listing.strMessage.empty() ? Listed::kComplete : Listed::kIncomplete;
}

// Names on pErr the first output (pairs file, page) that is one of the files;
// true when there is one.
bool OutputIsAFile(const Options& options, const AllPairsJob& job, std::FILE* pErr) {
  const std::pair<const std::string*, const char*> outputs[] = {
      {&options.job.strReportPath, "The report"}, {&options.strHtml, "The --html file"}};
  for (const auto& [pstrPath, pszWhat] : outputs) {
    if (pstrPath->empty() || !FileExists(pstrPath->c_str())) continue;
    for (const std::string& strName : job.astrFiles) {
      const std::string strPath = JoinName(job.strDirectory, strName.c_str());
      if (!IsSameFile(pstrPath->c_str(), strPath.c_str())) continue;
      std::fprintf(pErr, "%s would replace a file being compared: %s\n", pszWhat,
                   pstrPath->c_str());
      return true;
    }
  }
  return false;
}

PairsPageJob MakePageJob(const Options& options) {
  PairsPageJob page;
  if (!options.bTargetsFrom) {
    page.strDirectory = options.job.strDirectory;
    page.strFilter = options.strFilter + (options.bSubfolders ? " (and the folders below)" : "");
  }
  page.window = options.job.window;
  page.dMinShared = options.dMinShared;
  page.strDate = LocalTimeText();
  return page;
}

// Writes the page; false, with the message shown, when it fails.
bool WritePage(const std::string& strPath, CPairsPage& page, std::FILE* pErr) {
  COutputFile html;
  if (html.Create(strPath)) html.Write(page.Page());
  if (html.Close()) return true;
  std::fprintf(pErr, "%s\n", html.Message().c_str());
  return false;
}

int ExitStatus(AllPairsOutcome outcome, bool bIncomplete) {
  switch (outcome) {
    case AllPairsOutcome::kStopped:
      return kExitStopped;
    case AllPairsOutcome::kCompleted:
      return bIncomplete ? kExitIncomplete : kExitCompleted;
    default:
      return kExitFailed;
  }
}

}  // namespace

std::string FormatPairsTable(const std::vector<std::string>& astrNames,
                             const std::vector<PairRow>& rows) {
  std::vector<std::array<std::string, 4>> cells;
  cells.push_back({"file_a", "file_b", "a_in_b", "b_in_a"});
  for (const PairRow& row : rows) {
    cells.push_back({Printable(astrNames[row.nFileA]), Printable(astrNames[row.nFileB]),
                     FormatText("%.6f", row.dAInB), FormatText("%.6f", row.dBInA)});
  }
  std::array<std::size_t, 4> anWidth{};
  for (const auto& line : cells) {
    for (std::size_t k = 0; k < 4; ++k) anWidth[k] = std::max(anWidth[k], line[k].size());
  }
  std::string strTable;
  for (const auto& line : cells) {
    std::string strLine;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string strPad(anWidth[k] - line[k].size(), ' ');
      if (k > 0) strLine += "  ";
      strLine += k < 2 ? line[k] + (k == 1 ? "" : strPad) : strPad + line[k];
      if (k == 1) strLine += strPad;
    }
    while (!strLine.empty() && strLine.back() == ' ') strLine.pop_back();
    strTable += strLine + "\n";
  }
  return strTable;
}

int RunAllPairsCommand(const Options& options, std::FILE* pOut, std::FILE* pErr) {
  AllPairsJob job;
  const Listed listed = ListFiles(options, pErr, job.astrFiles);
  if (listed == Listed::kFailed) return kExitFailed;
  if (!options.bTargetsFrom) job.strDirectory = options.job.strDirectory;
  job.window = options.job.window;
  job.nJobs = ResolveJobCount(options.nJobs);
  job.dMinShared = options.dMinShared;
  job.bKeepStretches = !options.strHtml.empty();
  if (job.astrFiles.size() < 2) {
    std::fprintf(pErr, "%s\n",
                 "At least two files are needed to compare every file with every other.");
    return kExitFailed;
  }
  if (OutputIsAFile(options, job, pErr)) return kExitUsage;
  CPairsFile file;
  std::string strMessage;
  if (!file.Create(options.job.strReportPath, strMessage)) {
    std::fprintf(pErr, "%s\n", strMessage.c_str());
    return kExitFailed;
  }
  CRequestFlags flags;
  CPairsHost host(options, job, flags, pOut, pErr, file);
  if (!options.strHtml.empty()) host.StartPage(MakePageJob(options));
  AllPairsOutcome outcome;
  {
    CInterruptScope interrupt(flags);
    outcome = RunAllPairs(job, flags, host);
  }
  host.ClearProgress();
  bool bOutputsWritten = file.Close();
  if (!bOutputsWritten)
    std::fprintf(pErr, "Problem writing output file: %s\n", file.Path().c_str());
  if (outcome == AllPairsOutcome::kNoMemory) {
    std::fprintf(pErr, "%s\n", "Unable to allocate enough memory for the index of the files.");
  }
  if (host.Page() != nullptr && !WritePage(options.strHtml, *host.Page(), pErr)) {
    bOutputsWritten = false;
  }
  if (options.bJson) {
    std::fprintf(pErr, "Report: %s\n", file.Path().c_str());
  } else if (!host.WriteOut(file.Path() + "\n" + FormatPairsTable(job.astrFiles, host.Rows()))) {
    bOutputsWritten = false;
  }
  const int nStatus = ExitStatus(outcome, listed == Listed::kIncomplete || host.FileFailedSeen());
  return bOutputsWritten ? nStatus : kExitFailed;
}

}  // namespace zentor::cli
