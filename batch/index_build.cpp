// Reading the listed files one at a time into anchors, and the anchors into
// an index.
#include "batch/index_build.h"

#include <new>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "batch/file_listing.h"
#include "batch/index_pairs.h"
#include "engine/collection_anchors.h"
#include "engine/large_buffer.h"
#include "platform/large_pages.h"
#include "platform/mapped_file.h"

namespace zentor {

namespace {

// The previous index's files by name.
std::unordered_map<std::string_view, std::uint32_t> FilesByName(const CIndexReader& index) {
  // The keys are string_views, so the names they refer to must stay in place for as long as the
  // map is used. Should a name occur twice, emplace keeps the first number.
  std::unordered_map<std::string_view, std::uint32_t> byName;
  byName.reserve(static_cast<std::size_t>(index.FileCount()));
  for (std::uint64_t i = 0; i < index.FileCount(); ++i) {
    byName.emplace(index.File(i).name, static_cast<std::uint32_t>(i));
  }
  return byName;
}

// Marks a previous file that has no number in the new index; a real file number must therefore
// never reach this value.
constexpr std::uint32_t kNotKept = 0xFFFFFFFFu;

}  // namespace

// Works in one pass over the names, then merges the previous pairs, sorts and encodes. Since bytes
// is handed to EncodeIndex alone, as the last step, a stop or a damaged previous index leaves it
// as it came, while counts shows how far the work got.
IndexBuildOutcome MakeIndex(const IndexBuildJob& job, const CRequestFlags& flags,
                            CIndexBuildHost& host, IndexBuildCounts& counts,
                            std::vector<std::uint8_t>& bytes) {
  counts = IndexBuildCounts();
  // Each file's bytes go to fresh memory: large pages make touching it cheap.
  SetLargeBufferFunctions(&zentor::AllocateLargePages, &zentor::FreeLargePages);
  try {
    IndexContents contents;
    contents.nWindow = job.nWindow;
    contents.nPiece = AnchorPieceLength(job.nWindow);
    contents.gathering = job.gathering;
    std::unordered_map<std::string_view, std::uint32_t> previousByName;
    std::vector<std::uint32_t> anKept;  // previous file number -> new one
    if (job.pPrevious != nullptr) {
      previousByName = FilesByName(*job.pPrevious);
      anKept.assign(static_cast<std::size_t>(job.pPrevious->FileCount()), kNotKept);
      // Kept pairs and fresh anchors end up in one index, so both need the same piece length. The
      // window stays the job's, so an update's job has to carry the window of the previous index.
      contents.nPiece = job.pPrevious->Piece();
    }
    std::vector<std::uint32_t> anchors;
    CAnchorSampler sampler;
    CIndexPairs pairs;
    const auto nNames = static_cast<long>(job.astrNames.size());
    for (long i = 0; i < nNames; ++i) {
      if (flags.IsStopRequested()) return IndexBuildOutcome::kStopped;
      const std::string& strName = job.astrNames[static_cast<std::size_t>(i)];
      host.FileStarted(i, nNames, strName);
      const std::string strPath = JoinName(job.gathering.strDirectory, strName.c_str());
      FileStamp stamp;
      // The stamp is taken before the bytes are read: a file modified in between is recorded with
      // its older time, so a later check sees it as changed.
      const bool bStamped = GetFileStamp(strPath.c_str(), stamp);
      // The position the file will take if it gets in. A failed file adds no entry, so the numbers
      // stay without gaps and ascend, as AddFile requires.
      const auto newNumber = static_cast<std::uint32_t>(contents.files.size());
      if (job.pPrevious != nullptr) {
        const auto it = previousByName.find(strName);
        if (it != previousByName.end()) {
          const IndexedFileView old = job.pPrevious->File(it->second);
          // Size and time alone decide here; the file is not opened and its old hash is carried
          // over. The last condition gives a previous entry one new number at most, so a name
          // listed again is read afresh.
          if (bStamped && old.nSize == stamp.nSize && old.nModifiedNs == stamp.nModifiedNs &&
              anKept[it->second] == kNotKept) {
            anKept[it->second] = newNumber;
            contents.files.push_back({strName, old.nSize, old.nModifiedNs, old.nHash});
            ++counts.nKept;
            counts.nIndexedBytes += old.nSize;
            continue;
          }
          ++counts.nRefreshed;
        } else {
          ++counts.nAdded;
        }
      }
      CFileBytes file;
      const FileLoad load = LoadFile(strPath.c_str(), file, &flags);
      if (load.eProblem == LoadProblem::kStopped) return IndexBuildOutcome::kStopped;
      // A file that loads but could not be stamped is refused too, since its entry would have no
      // size and time to compare later; it is reported as kCannotOpen.
      if (load.eProblem != LoadProblem::kNone || !bStamped) {
        host.FileFailed(
            strName, strPath,
            load.eProblem == LoadProblem::kNone ? LoadProblem::kCannotOpen : load.eProblem);
        ++counts.nFailed;
        continue;
      }
      sampler.CollectInOrder(file.Bytes(), file.Length(), contents.nWindow, contents.nPiece,
                             anchors);
      contents.files.push_back(
          {strName, stamp.nSize, stamp.nModifiedNs, ContentHash(file.Bytes(), file.Length())});
      pairs.AddFile(newNumber, anchors);
      ++counts.nAnchored;
      counts.nBytesRead += file.Length();
      counts.nIndexedBytes += file.Length();
    }
    if (job.pPrevious != nullptr) {
      LargeVector<std::uint64_t> previousPairs;
      if (!job.pPrevious->AllPairs(previousPairs)) return IndexBuildOutcome::kDamaged;
      std::size_t nKeptPairs = 0;
      for (const std::uint64_t nPair : previousPairs) {
        // The low 32 bits are the old file number, the high 32 the anchor. With anKept[5] == 2,
        // the pair (anchor << 32 | 5) becomes (anchor << 32 | 2). Writing in place works because
        // nKeptPairs never passes the pair being read. Renumbering may break the ascending order,
        // which Sort restores.
        const std::uint32_t nNew = anKept[static_cast<std::uint32_t>(nPair)];
        if (nNew != kNotKept) previousPairs[nKeptPairs++] = (nPair & ~0xFFFFFFFFull) | nNew;
      }
      previousPairs.resize(nKeptPairs);
      pairs.AddPairs(std::move(previousPairs));
      for (const std::uint32_t nNew : anKept) {
        if (nNew == kNotKept) ++counts.nRemoved;
      }
      // Until here nRemoved counts each previous file that was not kept, changed ones included.
      // With 10 previous files, 7 kept and 2 changed, 3 - 2 leaves 1 removed.
      counts.nRemoved -= counts.nRefreshed;
    }
    pairs.Sort(contents.pairs);
    counts.nIndexed = static_cast<long>(contents.files.size());
    if (!EncodeIndex(contents, bytes)) return IndexBuildOutcome::kNoMemory;
    return IndexBuildOutcome::kMade;
  } catch (const std::bad_alloc&) {
    return IndexBuildOutcome::kNoMemory;
  }
}

}  // namespace zentor
