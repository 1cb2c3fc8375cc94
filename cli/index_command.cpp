// Building and updating a collection index: the files gathered as for a run
// (or as the index recorded), read one at a time, the index written under a
// temporary name and renamed over INDEX.
#include "cli/index_command.h"

#include <memory>
#include <string>
#include <vector>

#include "batch/index_build.h"
#include "batch/outcome_words.h"
#include "cli/candidates.h"
#include "cli/error_line.h"
#include "cli/interrupt.h"
#include "cli/run_notes.h"
#include "cli/run_steps.h"
#include "cli/status_line.h"
#include "platform/file_system.h"
#include "platform/mapped_file.h"

namespace zentor::cli {

namespace {

// Shows which file is being read, and names each file that cannot be.
class CBuildHost : public CIndexBuildHost {
 public:
  CBuildHost(std::FILE* pErr, bool bShowProgress) : m_pErr(pErr), m_status(pErr) {
    m_bShowProgress = bShowProgress;
  }
  void FileStarted(long nFile, long nFiles, const std::string& strName) override {
    if (!m_bShowProgress) return;
    // nFile counts from 0, so the first of 12 files shows as "1 of 12".
    m_status.Show("Indexing " + std::to_string(nFile + 1) + " of " + std::to_string(nFiles) + " (" +
                  strName + ")");
  }
  void FileFailed(const std::string& strName, const std::string& strPath,
                  LoadProblem eProblem) override {
    // The status line goes first, or the message would be written onto it.
    m_status.Clear();
    std::fputs(FileFailureLine(strName, zentor::FileProblem(strPath.c_str()),
                               std::string(LoadProblemText(eProblem)) + strPath)
                   .c_str(),
               m_pErr);
  }
  // To be called once the work is over, before anything else is printed to the same stream.
  void Done() { m_status.Clear(); }

 private:
  std::FILE* m_pErr;
  CStatusLine m_status;
  bool m_bShowProgress = false;
};

// The options that gather the files the index records.
Options GatheringOptions(const IndexGathering& gathering) {
  // The reverse of GatheringOf: an update gathers as the index recorded, not as its own command
  // line says. A field added to one of the two functions belongs in the other, or a build and its
  // updates would list different files.
  Options options;
  options.job.strDirectory = gathering.strDirectory;
  options.strFilter = gathering.strFilter;
  options.bSubfolders = gathering.bSubfolders;
  options.bTargetsFrom = gathering.bFromList;
  options.strTargetsFrom = gathering.strList;
  options.bNullSeparated = gathering.bNullSeparated;
  return options;
}

// Records only the settings of the way used, a list or a folder; those of the other keep their
// defaults.
IndexGathering GatheringOf(const Options& options) {
  IndexGathering gathering;
  if (options.bTargetsFrom) {
    gathering.bFromList = true;
    gathering.strList = options.strTargetsFrom;
    gathering.bNullSeparated = options.bNullSeparated;
  } else {
    gathering.strDirectory = options.job.strDirectory;
    gathering.strFilter = options.strFilter;
    gathering.bSubfolders = options.bSubfolders;
  }
  return gathering;
}

// Decimal megabytes: 1,500,000 bytes give "1.5 MB", and anything under 50,000 gives "0.0 MB".
std::string Megabytes(std::uint64_t nBytes) {
  char szText[64];
  std::snprintf(szText, sizeof szText, "%.1f MB", static_cast<double>(nBytes) / 1e6);
  return szText;
}

// Makes the index from the job and writes it over strIndex; gives the exit
// status. previous (an update) is closed before the new file replaces it.
int MakeAndWrite(const Options& options, IndexBuildJob& job, Gathered gathered,
                 std::unique_ptr<CCollectionIndex>& previous, std::FILE* pErr) {
  CRequestFlags flags;
  CBuildHost host(pErr, ShowsProgress(options, pErr));
  IndexBuildCounts counts;
  std::vector<std::uint8_t> bytes;
  IndexBuildOutcome outcome;
  {
    // The scope ends with these braces, so stop requests are routed to the flags only while the
    // index is being made, not while it is written.
    CInterruptScope interrupt(flags);
    outcome = MakeIndex(job, flags, host, counts, bytes);
  }
  host.Done();
  // Only kMade gets past this switch; the other outcomes return before INDEX is touched.
  switch (outcome) {
    case IndexBuildOutcome::kStopped:
      PrintError(pErr, "stopped: " + options.strIndex + " is left as it was");
      return kExitStopped;
    case IndexBuildOutcome::kNoMemory:
      PrintError(
          pErr, "not enough memory to index the files: " + options.strIndex + " is left as it was");
      return kExitFailed;
    case IndexBuildOutcome::kDamaged:
      PrintError(pErr, "index " + options.strIndex + " is damaged: build it anew");
      return kExitFailed;
    case IndexBuildOutcome::kMade:
      break;
  }
  // An update's job.pPrevious points into the object destroyed here. Below it may only be compared
  // with null, to tell an update from a build, and not be read through. For a build the pointer is
  // empty and this does nothing.
  previous.reset();
  std::string strReason;
  if (!zentor::WriteFileReplacing(options.strIndex.c_str(), bytes.data(), bytes.size(),
                                  strReason)) {
    PrintError(pErr, "cannot write index " + options.strIndex + ": " + strReason);
    return kExitFailed;
  }
  if (!options.bQuiet) {
    // The size of the index against the bytes indexed: 2,000,000 over 40,000,000 gives 5.0. With
    // nothing indexed the share is 0 instead of a division by zero.
    const double dShare = counts.nIndexedBytes == 0 ? 0.0
                                                    : 100.0 * static_cast<double>(bytes.size()) /
                                                          static_cast<double>(counts.nIndexedBytes);
    char szShare[32];
    std::snprintf(szShare, sizeof szShare, "%.1f", dShare);
    std::string strLine = options.strIndex + ": " + std::to_string(counts.nIndexed) +
                          (counts.nIndexed == 1 ? " file, " : " files, ") +
                          Megabytes(counts.nIndexedBytes) + ", window " +
                          std::to_string(job.nWindow) + "; index " + Megabytes(bytes.size()) +
                          " (" + szShare + " % of the files)";
    // Only an update has an earlier state to count changes against.
    if (job.pPrevious != nullptr) {
      strLine += "; " + std::to_string(counts.nAdded) + " added, " +
                 std::to_string(counts.nRefreshed) + " changed, " +
                 std::to_string(counts.nRemoved) + " removed, " + std::to_string(counts.nKept) +
                 " unchanged";
    }
    if (counts.nFailed > 0) strLine += "; " + std::to_string(counts.nFailed) + " failed";
    std::fprintf(pErr, "%s\n", strLine.c_str());
  }
  // The index has been written by now, but a file that failed or a gathering that was incomplete
  // still shows in the exit status, also under bQuiet.
  return counts.nFailed > 0 || gathered == Gathered::kIncomplete ? kExitIncomplete : kExitCompleted;
}

// The files to index, listed; false with the exit status when they cannot be.
bool ListFiles(const Options& gatherOptions, const std::string& strIndex, std::FILE* pErr,
               std::vector<std::string>& astrNames, Gathered& gathered, int& nStatus) {
  long nLeftOut = 0;
  gathered = GatherTargets(gatherOptions, pErr, astrNames, nLeftOut);
  // An incomplete gathering is no reason to stop: it goes back through gathered, and MakeAndWrite
  // turns it into the exit status. nStatus is set only when false is returned.
  if (gathered == Gathered::kFailed || gathered == Gathered::kWrongUsage) {
    nStatus = gathered == Gathered::kFailed ? kExitFailed : kExitUsage;
    return false;
  }
  // The index itself, inside the folder it indexes, is none of its files.
  LeaveOutOutputs(astrNames,
                  gatherOptions.bTargetsFrom ? std::string() : gatherOptions.job.strDirectory,
                  {strIndex});
  return true;
}

// Window and gathering come from the command line and go into the job, where a later update finds
// them in the index.
int RunBuild(const Options& options, std::FILE* pErr) {
  IndexBuildJob job;
  job.nWindow = options.job.window.Bytes();
  job.gathering = GatheringOf(options);
  Gathered gathered = Gathered::kComplete;
  int nStatus = kExitCompleted;
  if (!ListFiles(options, options.strIndex, pErr, job.astrNames, gathered, nStatus)) {
    return nStatus;
  }
  // MakeAndWrite takes the pointer by reference so that it can close an old index; a build has
  // none to close.
  std::unique_ptr<CCollectionIndex> none;
  return MakeAndWrite(options, job, gathered, none, pErr);
}

// Window and gathering both come from the old index; of the options, the update's file listing
// uses only the INDEX path.
int RunUpdate(const Options& options, std::FILE* pErr) {
  // Held by pointer so that MakeAndWrite can close it at the right moment, after the last read and
  // before the replacement.
  auto previous = std::make_unique<CCollectionIndex>();
  std::string strMessage;
  if (!previous->Open(options.strIndex, strMessage)) {
    PrintError(pErr, strMessage);
    return kExitFailed;
  }
  // The reader belongs to previous, and the job keeps a pointer to it, so previous must stay open
  // until MakeIndex has returned.
  const CIndexReader& reader = previous->Reader();
  IndexBuildJob job;
  job.nWindow = reader.Window();
  job.gathering = reader.Gathering();
  job.pPrevious = &reader;
  Gathered gathered = Gathered::kComplete;
  int nStatus = kExitCompleted;
  // The recorded settings are read here while the old index is open; the index left out of the
  // list is the one named on this command line.
  if (!ListFiles(GatheringOptions(reader.Gathering()), options.strIndex, pErr, job.astrNames,
                 gathered, nStatus)) {
    return nStatus;
  }
  return MakeAndWrite(options, job, gathered, previous, pErr);
}

}  // namespace

// pOut is used by queries alone; building and updating report on pErr. A mode that is neither of
// those two goes to the query.
int RunIndexCommand(const Options& options, std::FILE* pOut, std::FILE* pErr) {
  switch (options.eIndexMode) {
    case IndexMode::kBuild:
      return RunBuild(options, pErr);
    case IndexMode::kUpdate:
      return RunUpdate(options, pErr);
    case IndexMode::kQuery:
    case IndexMode::kNone:
      break;
  }
  return RunIndexQueryCommand(options, pOut, pErr);
}

}  // namespace zentor::cli
