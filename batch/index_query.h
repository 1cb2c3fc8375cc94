// A source against a collection index: the source's anchors choose the
// indexed files that may share a window with it (the candidates), and those
// are compared by the one batch run, in the index's order (the order of the
// directory run), so their rows are the rows of a run over the whole folder.
// Nothing is answered from stale entries: every indexed file that is not a
// candidate is examined (size and time), and one that changed is compared
// too; a candidate's size and time are checked before it is compared and the
// hash of its bytes once they are read. A missing file is left out and
// reported; a file that changed is compared all the same and reported.
// Unchanged files that are not candidates share no window of n bytes with
// the source: their cc and both shares are 0.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/collection_index.h"
#include "batch/target_source.h"

namespace zentor {

// What the index says about one source before anything is compared.
struct IndexQueryPlan {
  // The files to compare, by index number, ascending: the candidates and
  // the files whose size or time changed.
  std::vector<std::uint32_t> anTargets;
  std::vector<bool> abStampChanged;       // per target: size or time no longer match
  std::vector<std::uint32_t> anMissing;   // files that are gone (or no regular file)
  std::vector<std::uint32_t> anUnshared;  // unchanged files that share nothing
  std::size_t nCandidates = 0;            // files holding one of the source's anchors
};

// Plans the query of the source's bytes; false when the index does not
// decode (a damaged file).
bool PlanIndexQuery(const CIndexReader& index, const std::uint8_t* pSource,
                    std::uint64_t nSourceLength, IndexQueryPlan& plan);

// The path of an indexed file: the recorded directory joined with its name.
std::string IndexedPath(const CIndexReader& index, std::uint32_t nFile);

// Checks each target's bytes as the run reads them against the hash that the
// index recorded; marks those that differ. Called from every comparer.
class CIndexTargetCheck : public CTargetSource {
 public:
  CIndexTargetCheck(const CIndexReader& index, const IndexQueryPlan& plan);
  bool TargetBytes(long nIndex, HeldBytes& bytes) const override;
  void TargetRead(long nIndex, const std::uint8_t* pBytes, std::uint64_t nLength) const override;
  bool HashChanged(long nIndex) const { return m_abChanged[static_cast<std::size_t>(nIndex)] != 0; }

 private:
  std::vector<std::uint64_t> m_anHashes;
  std::unique_ptr<std::atomic<std::uint8_t>[]> m_abChanged;
};

// What became of one source's query.
struct IndexQueryResult {
  BatchOutcome outcome = BatchOutcome::kCompleted;
  bool bRan = false;  // a run compared targets (there were any)
  IndexQueryPlan plan;
  // By index number: the files found changed (size, time or content) and
  // compared all the same.
  std::vector<std::uint32_t> anChanged;
};

// Runs the query: plans it from the source's bytes (sourceBytes), then hands
// the job (source, window, quick filter, report, jobs as for any run; its
// targets and directory are set here from the index) to RunBatch with the
// host. With no target at all nothing runs and the outcome is kCompleted
// with bRan false. False when the index does not decode.
bool RunIndexQuery(const CIndexReader& index, const HeldBytes& sourceBytes, BatchJob job,
                   CRequestFlags& flags, CRunHost& host, IndexQueryResult& result);

// The same with the plan made already (a front that checks the targets before
// the run); result.plan takes it.
void RunPlannedQuery(const CIndexReader& index, IndexQueryPlan plan, BatchJob job,
                     CRequestFlags& flags, CRunHost& host, IndexQueryResult& result);

}  // namespace zentor
