// The command line's side of an all-pairs run: the progress line on standard
// error (a terminal, without --quiet), a line for each file that could not be
// read, each pair into the pairs file, the JSON Lines and the page as it
// arrives, the pairs kept for the table. Every write is checked: standard
// output's reader going away stops the run quietly, as on Ctrl-C; any other
// failure is told on standard error and ends the run.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "batch/all_pairs_run.h"
#include "cli/checked_out.h"
#include "cli/options.h"
#include "cli/pairs_progress.h"
#include "cli/pairs_texts.h"
#include "cli/status_line.h"
#include "engine/request_flags.h"
#include "report/pairs_file.h"
#include "report/pairs_page.h"

namespace zentor::cli {

class CPairsHost : public CAllPairsHost {
 public:
  CPairsHost(const Options& options, const AllPairsJob& job, CRequestFlags& flags, std::FILE* pOut,
             std::FILE* pErr, CPairsFile& file, bool bShowProgress);

  // Collects the pairs for a page made from pageJob.
  void StartPage(PairsPageJob pageJob);

  void FilesIndexed(long nDone, long nFiles) override;
  void FilesPaired(long nDone, long nFiles, long nPairs) override;
  void FileFailed(long nFile, LoadProblem problem) override;
  void FileTooShort(long nFile, std::uint32_t nLength) override;
  bool PairFound(const PairRow& row) override;

  void ClearProgress();
  // Writes the text to standard output at once, as above.
  void WriteOut(const std::string& strText);
  // Tells the message on standard error as a failed output.
  void Failed(const std::string& strMessage);
  // A write to the pairs file failed: its reader gone (standard output into
  // "head") stops the run, anything else is a failed output.
  void PairsFileFailed();

  const std::vector<PairRow>& Rows() const { return m_rows; }
  CPairsPage* Page() { return m_pPage.get(); }
  // Every file was read (the pairs may have begun).
  bool AllRead() const { return m_bAllRead; }
  // True once an output other than a closed standard output failed.
  bool OutputFailed() const { return m_bFailed; }
  // Standard output's reader went away, or writing to it failed.
  bool OutClosed() const { return m_out.Closed(); }
  // The counts so far, but for the files the filter left out.
  const PairsCounts& Counts() const { return m_counts; }

 private:
  void Show(const PairsProgress& progress);
  std::string FilePath(long nFile) const;

  const Options& m_options;
  const AllPairsJob& m_job;
  CRequestFlags& m_flags;
  std::FILE* m_pErr;
  CPairsFile& m_file;
  bool m_bProgress;
  int m_nColumns = 0;
  CStatusLine m_line;
  CCheckedOut m_out;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
  std::unique_ptr<CPairsPage> m_pPage;
  std::vector<PairRow> m_rows;
  PairsCounts m_counts;
  bool m_bAllRead = false;
  bool m_bFailed = false;
};

}  // namespace zentor::cli
