// The all-pairs run as the Python module drives it.
#include "python/pairs_run.h"

#include "batch/all_pairs_run.h"
#include "batch/file_bytes.h"
#include "batch/file_listing.h"
#include "batch/outcome_words.h"
#include "platform/file_system.h"

namespace zentor::python {

namespace {

// Turns the callbacks of the all-pairs run into steps of the control and entries of the result. It
// holds all three by reference, so they must outlive the run.
class CCollectingPairsHost : public CAllPairsHost {
 public:
  CCollectingPairsHost(const AllPairsJob& job, CRunControl& control, PairsResult& result)
      : m_job(job), m_control(control), m_result(result) {
    m_control.SetTotal(2 * static_cast<long>(job.astrFiles.size()));
  }

  // Indexing takes up the first half of the steps, from 1 to the number of files.
  void FilesIndexed(long nDone, long nFiles) override {
    (void)nFiles;
    m_control.Step(nDone);
  }
  void FilesPaired(long nDone, long nFiles, long nPairs) override {
    (void)nPairs;
    // Pairing goes on where indexing ended: with 5 files, the third one paired is step 8.
    m_control.Step(nFiles + nDone);
  }
  void FileFailed(long nFile, LoadProblem problem) override {
    // The run reports a file by its number in the job's list; the path is rebuilt from that for
    // the message.
    const std::string strPath =
        JoinName(m_job.strDirectory, m_job.astrFiles[static_cast<std::size_t>(nFile)].c_str());
    FileFailure failure;
    failure.nFile = static_cast<std::uint32_t>(nFile);
    failure.strMessage = LoadProblemText(problem) + strPath;
    failure.strSystemReason = FileProblem(strPath.c_str());
    m_result.failures.push_back(std::move(failure));
  }
  bool PairFound(const PairRow& row) override {
    m_result.pairs.push_back(
        {row.nFileA, row.nFileB, row.dAInB, row.dBInA, row.nLengthA, row.nLengthB});
    // Finding a pair does not end the run; a stop comes through the control's flags.
    return true;
  }

 private:
  const AllPairsJob& m_job;
  CRunControl& m_control;
  PairsResult& m_result;
};

}  // namespace

PairsResult RunPairs(const PairsJob& pairsJob, CRunControl& control) {
  AllPairsJob job;
  job.astrFiles = pairsJob.astrFiles;
  job.strDirectory = pairsJob.strDirectory;
  job.window = pairsJob.window;
  job.nJobs = pairsJob.nJobs;
  job.dMinShared = pairsJob.dMinShared;
  PairsResult result;
  CCollectingPairsHost host(job, control, result);
  // A stopped run keeps the pairs and failures collected so far, and outcomes not named here leave
  // both flags false.
  switch (RunAllPairs(job, control.Flags(), host)) {
    case AllPairsOutcome::kStopped:
      result.bStopped = true;
      break;
    case AllPairsOutcome::kNoMemory:
      result.bNoMemory = true;
      break;
    default:
      break;
  }
  return result;
}

}  // namespace zentor::python
