// The all-pairs run: reading and anchoring the files on the workers while the
// caller adds them to the index in list order, then each file's pairs on the
// workers while the caller hands them on in list order.
#include "batch/all_pairs_run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "batch/file_listing.h"
#include "batch/file_loader.h"
#include "batch/identical_files.h"
#include "batch/parallel_targets.h"
#include "engine/large_buffer.h"
#include "engine/window_anchors.h"
#include "engine/window_shares.h"
#include "platform/large_pages.h"

namespace zentor {

namespace {

// One file of the run: its bytes (kept for the pair checks) and, until the
// index takes them, its anchors.
struct RunFile {
  CFileBytes bytes;
  FileAnchors anchors;
  LoadProblem eProblem = LoadProblem::kNone;
};

// What a file's pair search leaves for the caller.
struct FilePairs {
  std::vector<PairShares> pairs;
  std::vector<CoveredStretch> stretches;
  bool bDone = false;
};

class CAllPairsRun {
 public:
  CAllPairsRun(const AllPairsJob& job, CRequestFlags& flags, CAllPairsHost& host)
      : m_job(job), m_flags(flags), m_host(host), m_index(job.window.Bytes()) {}

  AllPairsOutcome Run();

 private:
  // A part of a large file: its window starts and, once found, their anchors.
  struct Part {
    std::uint32_t nFile;
    std::uint32_t nFirst;
    std::uint32_t nStarts;
    FileAnchors anchors;
    bool bDone = false;
  };

  // Whether a file of nLength bytes is anchored in parts.
  bool IsLarge(std::uint32_t nLength) const {
    return std::uint64_t{nLength} > 2 * std::uint64_t{m_job.nPartStarts};
  }
  void ReadFile(long nFile, int nWorker);
  bool IndexFiles(int nWorkers);
  AllPairsOutcome PairFiles(int nWorkers);
  void FindIdentical();
  bool HandOnPairs(std::uint32_t nFile, FilePairs& found);
  bool IsWanted(std::uint32_t nFileA, std::uint32_t nFileB) const;
  void FaceSets(PairRow& row) const;

  const AllPairsJob& m_job;
  CRequestFlags& m_flags;
  CAllPairsHost& m_host;
  CPairIndex m_index;
  std::vector<AnchorRoom> m_rooms;  // one per worker
  std::vector<std::unique_ptr<RunFile>> m_files;
  std::vector<FileView> m_views;
  std::vector<bool> m_abLoaded;
  // For each file, the later files with the same bytes.
  std::vector<std::vector<std::uint32_t>> m_identical;
  long m_nPairs = 0;
  bool m_bNoMemory = false;
  bool m_bOutputFailed = false;
};

// Reads file nFile; anchors it at once unless it is large (it is then
// anchored in parts once every file is read).
void CAllPairsRun::ReadFile(long nFile, int nWorker) {
  RunFile& file = *m_files[static_cast<std::size_t>(nFile)];
  const std::string strPath =
      JoinName(m_job.strDirectory, m_job.astrFiles[static_cast<std::size_t>(nFile)].c_str());
  file.eProblem = LoadFile(strPath.c_str(), file.bytes).eProblem;
  if (file.eProblem != LoadProblem::kNone) return;
  if (IsLarge(file.bytes.Length32())) return;
  if (!ComputeFileAnchors(file.bytes.Bytes(), file.bytes.Length32(), m_job.window.Bytes(),
                          file.anchors, &m_rooms[static_cast<std::size_t>(nWorker)])) {
    file.eProblem = LoadProblem::kNoMemory;
  }
}

// Reads the files and anchors them on the workers, the large ones in parts
// once all are read; the caller adds them to the index in list order. False
// when stopped or out of memory.
bool CAllPairsRun::IndexFiles(int nWorkers) {
  const auto nFiles = static_cast<long>(m_job.astrFiles.size());
  const std::uint32_t nWindow = m_job.window.Bytes();
  long nIndexed = 0;
  std::vector<Part> parts;
  const auto read = [this](long nFile, int nWorker) {
    if (!m_flags.IsStopRequested()) ReadFile(nFile, nWorker);
  };
  const auto add = [&](long nFile) {
    RunFile& file = *m_files[static_cast<std::size_t>(nFile)];
    if (m_flags.IsStopRequested()) return false;
    if (file.eProblem != LoadProblem::kNone) {
      m_host.FileFailed(nFile, file.eProblem);
      m_host.FilesIndexed(++nIndexed, nFiles);
      return true;
    }
    const std::uint32_t nLength = file.bytes.Length32();
    m_views[static_cast<std::size_t>(nFile)] = {file.bytes.Bytes(), nLength};
    m_abLoaded[static_cast<std::size_t>(nFile)] = true;
    if (IsLarge(nLength)) {
      const std::uint32_t nPart = std::max(m_job.nPartStarts, std::uint32_t{1});
      try {
        for (std::uint32_t nFirst = 0; nFirst < nLength;
             nFirst += std::min(nPart, nLength - nFirst)) {
          parts.push_back({static_cast<std::uint32_t>(nFile), nFirst,
                           std::min(nLength - nFirst, nPart), FileAnchors()});
        }
      } catch (const std::bad_alloc&) {
        m_bNoMemory = true;
        return false;
      }
      return true;
    }
    if (!m_index.AddFile(static_cast<std::uint32_t>(nFile), std::move(file.anchors))) {
      m_bNoMemory = true;
      return false;
    }
    m_host.FilesIndexed(++nIndexed, nFiles);
    return true;
  };
  long nDone = CompareInParallel(nFiles, nWorkers, read, add);
  if (nDone < nFiles || m_bNoMemory || m_flags.IsStopRequested()) return false;
  // The large files' parts, on the workers, added in order.
  const auto anchorPart = [&](long nPart, int nWorker) {
    Part& part = parts[static_cast<std::size_t>(nPart)];
    if (m_flags.IsStopRequested()) return;
    const FileView& view = m_views[part.nFile];
    part.bDone = ComputeWindowAnchors(view.pBytes, view.nLength, nWindow, part.nFirst,
                                      part.nFirst + part.nStarts, part.anchors,
                                      &m_rooms[static_cast<std::size_t>(nWorker)]);
  };
  const auto addPart = [&](long nPart) {
    Part& part = parts[static_cast<std::size_t>(nPart)];
    if (m_flags.IsStopRequested()) return false;
    if (!part.bDone || !m_index.AddFile(part.nFile, std::move(part.anchors))) {
      m_bNoMemory = true;
      return false;
    }
    const bool bLast = static_cast<std::size_t>(nPart) + 1 == parts.size() ||
                       parts[static_cast<std::size_t>(nPart) + 1].nFile != part.nFile;
    if (bLast) m_host.FilesIndexed(++nIndexed, nFiles);
    return true;
  };
  const auto nParts = static_cast<long>(parts.size());
  nDone = CompareInParallel(nParts, nWorkers, anchorPart, addPart);
  if (nDone < nParts || m_bNoMemory || m_flags.IsStopRequested()) return false;
  std::vector<AnchorRoom>(m_rooms.size()).swap(m_rooms);
  if (!m_index.Finish(static_cast<std::uint32_t>(nFiles))) {
    m_bNoMemory = true;
    return false;
  }
  return !m_flags.IsStopRequested();
}

// Whether the job lists the pair: always with one set, only across with two.
bool CAllPairsRun::IsWanted(std::uint32_t nFileA, std::uint32_t nFileB) const {
  return m_job.anSets.empty() || PairCrossesSets(m_job.anSets[nFileA], m_job.anSets[nFileB]);
}

// With two sets, turns a pair round when its file a is not in the first set
// or its file b not in the second (file a in both, file b in the first only).
void CAllPairsRun::FaceSets(PairRow& row) const {
  if (m_job.anSets.empty()) return;
  if ((m_job.anSets[row.nFileA] & kFirstSet) != 0 && (m_job.anSets[row.nFileB] & kSecondSet) != 0)
    return;
  std::swap(row.nFileA, row.nFileB);
  std::swap(row.nLengthA, row.nLengthB);
  std::swap(row.nCoveredA, row.nCoveredB);
  std::swap(row.dAInB, row.dBInA);
  std::swap(row.pStretchesA, row.pStretchesB);
  std::swap(row.nStretchesA, row.nStretchesB);
}

// Finds the files with the same bytes, and tells the host of each file
// shorter than the window that has no such twin.
void CAllPairsRun::FindIdentical() {
  m_identical = FindIdenticalFiles(m_views, m_abLoaded);
  std::vector<bool> abTwin(m_views.size(), false);
  for (std::size_t n = 0; n < m_identical.size(); ++n) {
    for (const std::uint32_t nLater : m_identical[n]) {
      if (!IsWanted(static_cast<std::uint32_t>(n), nLater)) continue;
      abTwin[n] = abTwin[nLater] = true;
    }
  }
  for (std::size_t n = 0; n < m_views.size(); ++n) {
    if (m_abLoaded[n] && !abTwin[n] && m_views[n].nLength < m_job.window.Bytes()) {
      m_host.FileTooShort(static_cast<long>(n), m_views[n].nLength);
    }
  }
}

// Hands on one file's pairs with their shares, those below the job's
// threshold left out. The files with the same bytes are marked identical;
// those the windows did not find (shorter than the window) are added, whole.
// False when the host refuses one.
bool CAllPairsRun::HandOnPairs(std::uint32_t nFile, FilePairs& found) {
  std::vector<PairRow> rows;
  std::size_t nStretch = 0;
  for (const PairShares& pair : found.pairs) {
    PairRow row;
    row.nFileA = pair.nFileA;
    row.nFileB = pair.nFileB;
    row.nLengthA = m_views[pair.nFileA].nLength;
    row.nLengthB = m_views[pair.nFileB].nLength;
    row.nCoveredA = pair.nCoveredA;
    row.nCoveredB = pair.nCoveredB;
    row.dAInB = CoveredShare(pair.nCoveredA, row.nLengthA);
    row.dBInA = CoveredShare(pair.nCoveredB, row.nLengthB);
    if (m_job.bKeepStretches) {
      row.pStretchesA = found.stretches.data() + nStretch;
      row.nStretchesA = pair.nStretchesA;
      row.pStretchesB = row.pStretchesA + pair.nStretchesA;
      row.nStretchesB = pair.nStretchesB;
      nStretch += std::size_t{pair.nStretchesA} + pair.nStretchesB;
    }
    rows.push_back(row);
  }
  const std::vector<std::uint32_t>& anSame = m_identical[nFile];
  const std::size_t nFound = rows.size();
  const CoveredStretch whole{0, m_views[nFile].nLength};
  for (const std::uint32_t nLater : anSame) {
    if (!IsWanted(nFile, nLater)) continue;
    const auto pFound = std::find_if(rows.begin(), rows.begin() + static_cast<long>(nFound),
                                     [nLater](const PairRow& row) { return row.nFileB == nLater; });
    PairRow& row =
        pFound != rows.begin() + static_cast<long>(nFound) ? *pFound : rows.emplace_back();
    row.nFileA = nFile;
    row.nFileB = nLater;
    row.nLengthA = row.nLengthB = row.nCoveredA = row.nCoveredB = m_views[nFile].nLength;
    row.dAInB = row.dBInA = 1.0;
    row.bIdentical = true;
    if (m_job.bKeepStretches && whole.nEnd > 0 && row.nStretchesA == 0) {
      row.pStretchesA = row.pStretchesB = &whole;
      row.nStretchesA = row.nStretchesB = 1;
    }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const PairRow& a, const PairRow& b) { return a.nFileB < b.nFileB; });
  for (PairRow& row : rows) {
    if (std::max(row.dAInB, row.dBInA) < m_job.dMinShared) continue;
    FaceSets(row);
    if (!m_host.PairFound(row)) {
      m_bOutputFailed = true;
      return false;
    }
    ++m_nPairs;
  }
  return true;
}

// Each file's pairs with the later files, found on the workers and handed on
// by the caller in list order.
AllPairsOutcome CAllPairsRun::PairFiles(int nWorkers) {
  const auto nFiles = static_cast<long>(m_job.astrFiles.size());
  std::vector<FilePairs> found(static_cast<std::size_t>(nFiles));
  std::vector<PairWork> work(static_cast<std::size_t>(std::max(nWorkers, 1)));
  const auto pair = [&](long nFile, int nWorker) {
    FilePairs& mine = found[static_cast<std::size_t>(nFile)];
    if (m_flags.IsStopRequested()) return;
    mine.bDone = m_index.PairsOf(static_cast<std::uint32_t>(nFile), m_views, &m_flags,
                                 work[static_cast<std::size_t>(nWorker)], mine.pairs,
                                 m_job.bKeepStretches ? &mine.stretches : nullptr);
  };
  const auto handOn = [&](long nFile) {
    FilePairs& mine = found[static_cast<std::size_t>(nFile)];
    if (m_flags.IsStopRequested()) return false;
    if (!mine.bDone) {
      m_bNoMemory = true;
      return false;
    }
    if (!HandOnPairs(static_cast<std::uint32_t>(nFile), mine)) return false;
    mine = FilePairs();
    m_host.FilesPaired(nFile + 1, nFiles, m_nPairs);
    return true;
  };
  CompareInParallel(nFiles, nWorkers, pair, handOn);
  if (m_bOutputFailed) return AllPairsOutcome::kOutputFailed;
  if (m_flags.IsStopRequested()) return AllPairsOutcome::kStopped;
  if (m_bNoMemory) return AllPairsOutcome::kNoMemory;
  return AllPairsOutcome::kCompleted;
}

AllPairsOutcome CAllPairsRun::Run() {
  const std::size_t nFiles = m_job.astrFiles.size();
  try {
    m_files.resize(nFiles);
    for (auto& file : m_files) file = std::make_unique<RunFile>();
    m_views.resize(nFiles);
    m_abLoaded.resize(nFiles, false);
  } catch (const std::bad_alloc&) {
    return AllPairsOutcome::kNoMemory;
  }
  const int nWorkers = static_cast<int>(std::min<std::size_t>(
      static_cast<std::size_t>(std::max(m_job.nJobs, 1)), std::max<std::size_t>(nFiles, 1)));
  if (!m_job.anSets.empty()) m_index.KeepPairsAcrossSets(m_job.anSets);
  try {
    m_rooms.resize(static_cast<std::size_t>(nWorkers));
  } catch (const std::bad_alloc&) {
    return AllPairsOutcome::kNoMemory;
  }
  if (!IndexFiles(nWorkers)) {
    return m_flags.IsStopRequested() ? AllPairsOutcome::kStopped : AllPairsOutcome::kNoMemory;
  }
  try {
    FindIdentical();
  } catch (const std::bad_alloc&) {
    return AllPairsOutcome::kNoMemory;
  }
  return PairFiles(nWorkers);
}

}  // namespace

AllPairsOutcome RunAllPairs(const AllPairsJob& job, CRequestFlags& flags, CAllPairsHost& host) {
  // The files, their anchors and the index in large pages where the system
  // has them: fewer faults on fresh memory.
  SetLargeBufferFunctions(&zentor::AllocateLargePages, &zentor::FreeLargePages);
  CAllPairsRun run(job, flags, host);
  return run.Run();
}

}  // namespace zentor
