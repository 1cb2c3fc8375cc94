// Choosing the candidates of a source from the index, checking the indexed
// files against what was recorded, and running the comparisons.
#include "batch/index_query.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "batch/file_listing.h"
#include "engine/collection_anchors.h"
#include "platform/mapped_file.h"

namespace zentor {

std::string IndexedPath(const CIndexReader& index, std::uint32_t nFile) {
  // The copy supplies the terminating null that c_str() needs.
  const std::string strName(index.File(nFile).name);
  return JoinName(index.Gathering().strDirectory, strName.c_str());
}

namespace {

enum class FileState : std::uint8_t { kAsIndexed, kChanged, kMissing };

// Each indexed file's size and time against the recorded ones, the files
// split among up to nThreads threads (examining a file mostly waits on the
// system); the index holds a folder's files in a row, so each thread's
// stamper walks a folder's path about once.
std::vector<FileState> ExamineFiles(const CIndexReader& index, int nThreads) {
  const auto nFiles = static_cast<std::uint32_t>(index.FileCount());
  // Files start as kAsIndexed and only a difference is written. Each thread writes the elements of
  // its own range, so no lock is needed.
  std::vector<FileState> states(nFiles, FileState::kAsIndexed);
  const auto examine = [&](std::uint32_t nBegin, std::uint32_t nEnd) {
    CFileStamper stamper;
    for (std::uint32_t nFile = nBegin; nFile < nEnd; ++nFile) {
      const IndexedFileView recorded = index.File(nFile);
      FileStamp stamp;
      if (!stamper.Stamp(IndexedPath(index, nFile).c_str(), stamp)) {
        states[nFile] = FileState::kMissing;
      } else if (stamp.nSize != recorded.nSize || stamp.nModifiedNs != recorded.nModifiedNs) {
        states[nFile] = FileState::kChanged;
      }
    }
  };
  // A thread for every 1024 files at most.
  const std::uint32_t nParts = std::clamp<std::uint32_t>(
      nFiles / 1024, 1, static_cast<std::uint32_t>(std::max(nThreads, 1)));
  // The first file of part p; the product is taken in 64 bits so that it cannot overflow. 5000
  // files with 8 threads allowed make 4 parts, starting at 0, 1250, 2500 and 3750, and bound(4) is
  // 5000. Below 2048 files there is a single part and no thread is started.
  const auto bound = [&](std::uint32_t p) {
    return static_cast<std::uint32_t>(std::uint64_t{nFiles} * p / nParts);
  };
  std::vector<std::thread> workers;
  for (std::uint32_t p = 1; p < nParts; ++p) workers.emplace_back(examine, bound(p), bound(p + 1));
  // The calling thread does part 0 itself. The workers use this function's locals by reference, so
  // they must be joined before it returns.
  examine(0, bound(1));
  for (std::thread& worker : workers) worker.join();
  return states;
}

}  // namespace

bool PlanIndexQuery(const CIndexReader& index, const std::uint8_t* pSource,
                    std::uint64_t nSourceLength, IndexQueryPlan& plan, int nThreads) {
  plan = IndexQueryPlan();
  std::vector<std::uint32_t> anchors;
  // The anchors must be sampled with the index's own window and piece length, or they could not be
  // matched with the recorded ones.
  CollectAnchors(pSource, nSourceLength, index.Window(), index.Piece(), anchors);
  std::vector<std::uint32_t> candidates;
  for (const std::uint32_t nAnchor : anchors) {
    if (!index.Lookup(nAnchor, candidates)) return false;
  }
  // One file can hold several of the source's anchors. The merge below needs each number once and
  // in ascending order.
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  // Counted before missing files are dropped, so it can exceed the number of candidates compared.
  plan.nCandidates = candidates.size();
  const std::vector<FileState> states = ExamineFiles(index, nThreads);
  // Walks all files and the sorted candidates side by side. Of files 0 to 4, with candidates 1 and
  // 4, file 2 changed and file 4 missing, the targets are 1 and 2 (stamp flags false, true), 4 is
  // missing, and 0 and 3 are unshared.
  std::size_t c = 0;
  for (std::uint32_t nFile = 0; nFile < index.FileCount(); ++nFile) {
    const bool bCandidate = c < candidates.size() && candidates[c] == nFile;
    // Moves on even when the file turns out to be missing; otherwise c would stay on it and no
    // later candidate would be recognised.
    if (bCandidate) ++c;
    if (states[nFile] == FileState::kMissing) {
      plan.anMissing.push_back(nFile);
      continue;
    }
    const bool bChanged = states[nFile] == FileState::kChanged;
    if (bCandidate || bChanged) {
      plan.anTargets.push_back(nFile);
      plan.abStampChanged.push_back(bChanged);
    } else {
      plan.anUnshared.push_back(nFile);
    }
  }
  return true;
}

// Both arrays are indexed by position in anTargets, not by index number, to match the nIndex that
// the run passes.
CIndexTargetCheck::CIndexTargetCheck(const CIndexReader& index, const IndexQueryPlan& plan)
    : m_abChanged(new std::atomic<std::uint8_t>[plan.anTargets.size()]) {
  m_anHashes.reserve(plan.anTargets.size());
  for (std::size_t i = 0; i < plan.anTargets.size(); ++i) {
    m_anHashes.push_back(index.File(plan.anTargets[i]).nHash);
    m_abChanged[i].store(0);
  }
}

// Only hashes are held here, so there are no bytes to offer; the checking is done in TargetRead.
bool CIndexTargetCheck::TargetBytes(long nIndex, HeldBytes& bytes) const {
  (void)nIndex, (void)bytes;
  return false;
}

void CIndexTargetCheck::TargetRead(long nIndex, const std::uint8_t* pBytes,
                                   std::uint64_t nLength) const {
  const auto i = static_cast<std::size_t>(nIndex);
  // A flag only ever goes from 0 to 1, so comparers may report in any order, and a later matching
  // read does not clear a mismatch.
  if (ContentHash(pBytes, nLength) != m_anHashes[i]) m_abChanged[i].store(1);
}

bool RunIndexQuery(const CIndexReader& index, const HeldBytes& sourceBytes, BatchJob job,
                   CRequestFlags& flags, CRunHost& host, IndexQueryResult& result) {
  IndexQueryPlan plan;
  // The plan is made before the job is moved on, as it needs job.nJobs for its threads. On false,
  // result is left untouched.
  if (!PlanIndexQuery(index, sourceBytes.pBytes, sourceBytes.nLength, plan, job.nJobs)) {
    return false;
  }
  RunPlannedQuery(index, std::move(plan), std::move(job), flags, host, result);
  return true;
}

void RunPlannedQuery(const CIndexReader& index, IndexQueryPlan plan, BatchJob job,
                     CRequestFlags& flags, CRunHost& host, IndexQueryResult& result) {
  result = IndexQueryResult();
  result.plan = std::move(plan);
  // The plan now lives in result, and the moved-from parameter must not be used any more.
  const IndexQueryPlan& targets = result.plan;
  if (targets.anTargets.empty()) return;
  job.astrSelectedFiles.clear();
  // Names are added in the order of anTargets, so target i of the run is anTargets[i]; the check
  // and the loop at the end rely on this.
  for (const std::uint32_t nFile : targets.anTargets) {
    job.astrSelectedFiles.emplace_back(index.File(nFile).name);
  }
  job.strDirectory = index.Gathering().strDirectory;
  job.bNamesAsWritten = true;
  // The job holds a plain pointer to this local, which has to outlive RunBatch and still answers
  // HashChanged afterwards.
  CIndexTargetCheck check(index, targets);
  job.pTargetSource = &check;
  result.outcome = RunBatch(job, flags, host);
  result.bRan = true;
  // A changed stamp is reported whatever the run did, a changed hash only for a target whose bytes
  // were read. The list comes out ascending, as anTargets is.
  for (std::size_t i = 0; i < targets.anTargets.size(); ++i) {
    if (targets.abStampChanged[i] || check.HashChanged(static_cast<long>(i))) {
      result.anChanged.push_back(targets.anTargets[i]);
    }
  }
}

}  // namespace zentor
