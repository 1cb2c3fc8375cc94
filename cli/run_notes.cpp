// The texts of the run's notes on standard error.
#include "cli/run_notes.h"

#include <algorithm>
#include <utility>

#include "batch/outcome_words.h"
#include "report/printable_text.h"

namespace zentor::cli {

namespace {

// A row that shares no stretch of the window's length: no run was found
// (a target shorter than the window has none).
bool SharesNothing(const BatchRow& row) {
  // A coefficient of 0 is enough only for a row that is not bFull; a full row must also have no
  // shared run.
  return row.dCc == 0.0 && (!row.bFull || row.segments.nCount == 0);
}

// The source itself, or a target of the source's length that one shared run
// covers whole: the same bytes.
bool IsSourceCopy(const BatchRow& row, std::uint32_t nSourceLength) {
  // Without the bSourceItself mark, a copy can be told only from a full row. For a source of 1000
  // bytes it takes a target of 1000 bytes with a single run of 1000; a run of 999 is not enough.
  if (row.bSourceItself) return true;
  return row.bFull && row.nLength == nSourceLength && row.segments.nCount == 1 &&
         row.segments.nMax == nSourceLength;
}

}  // namespace

// A system reason wins over strMessage, which is then not shown. Name and reason both pass through
// Printable, so that control characters in them do not reach the terminal.
std::string FileFailureLine(const std::string& strName, const std::string& strSystemReason,
                            const std::string& strMessage) {
  const std::string strShown = Printable(strName);
  if (!strSystemReason.empty()) {
    return "zentor: cannot open " + strShown + ": " + Printable(strSystemReason) + "\n";
  }
  return "zentor: cannot compare " + strShown + ": " + Printable(strMessage) + "\n";
}

std::string FailureLine(const BatchRow& row) {
  return FileFailureLine(row.strFile, row.strSystemReason, RowMessage(row));
}

// One pass over the rows: the first compared row that shares a stretch, and is no copy, ends it
// without advice.
std::string WindowAdvice(const std::vector<BatchRow>& rows, WindowSize window,
                         std::uint32_t nSourceLength) {
  bool bCompared = false;
  bool bCopies = false;
  for (const BatchRow& row : rows) {
    // Failed, filtered, skipped and stopped rows say nothing about the window, so they neither
    // cause nor prevent the advice.
    if (row.status != RowStatus::kCompared) continue;
    // Copies must be set aside before the test below: they share everything and would suppress the
    // advice. They do not set bCompared, so a run with copies as its only compared rows gets none.
    if (IsSourceCopy(row, nSourceLength)) {
      bCopies = true;
      continue;
    }
    if (!SharesNothing(row)) return "";
    bCompared = true;
  }
  // The limit itself is still fine: a window of 64 bytes gives no advice, one of 65 does.
  if (!bCompared || window.Bytes() <= kAdvisedWindowAbove) return "";
  return std::string(
             bCopies ? "zentor: no target apart from the source and its copies shares a stretch of "
                     : "zentor: no target shares a stretch of ") +
         std::to_string(window.Bytes()) +
         " bytes with the source; a smaller --window finds shorter ones (32 to 64 suit "
         "text)\n";
}

std::string SummaryLine(const std::vector<BatchRow>& rows, std::size_t nTargets, long nLeftOut) {
  const auto count = [&rows](RowStatus status) {
    return static_cast<std::size_t>(std::count_if(
        rows.begin(), rows.end(), [status](const BatchRow& row) { return row.status == status; }));
  };
  // The order here is the order in the line, and counts of 0 are left out. Targets without a row
  // are those not reached: 7 targets with 4 compared and 1 failed row give "7 targets: 4 compared,
  // 1 failed, 2 not reached". The comparison keeps the unsigned difference from wrapping when
  // there are more rows than targets.
  const std::pair<std::size_t, const char*> others[] = {
      {count(RowStatus::kFailed), "failed"},
      {count(RowStatus::kFiltered), "filtered"},
      {count(RowStatus::kSkipped), "skipped"},
      {count(RowStatus::kStopped), "stopped"},
      {nTargets > rows.size() ? nTargets - rows.size() : 0, "not reached"}};
  std::string strLine = std::to_string(nTargets) + (nTargets == 1 ? " target: " : " targets: ") +
                        std::to_string(count(RowStatus::kCompared)) + " compared";
  for (const auto& [nCount, pszWhat] : others) {
    if (nCount > 0) strLine += ", " + std::to_string(nCount) + " " + pszWhat;
  }
  // Files the filter left out are no targets: apart from the targets' counts.
  if (nLeftOut > 0) {
    strLine += "; " + std::to_string(nLeftOut) + (nLeftOut == 1 ? " file" : " files") +
               " left out by --filter";
  }
  return strLine + "\n";
}

// The two counts overlap, because a compared file without a shared stretch is in both. With 1000
// files, 12 rows of which 2 share nothing, and nUnshared 988, the line says "12 compared, 990
// share nothing"; the numbers need not add up to the files in the index.
std::string IndexSummaryLine(std::uint64_t nIndexed, const std::vector<BatchRow>& rows,
                             std::size_t nUnshared, std::size_t nChanged, std::size_t nMissing) {
  const auto nSharing =
      static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const BatchRow& row) {
        // These rows are added to nUnshared below; a row that was not compared is not counted
        // here, even if its coefficient is 0.
        return row.status == RowStatus::kCompared && SharesNothing(row);
      }));
  std::string strLine = std::to_string(nIndexed) +
                        (nIndexed == 1 ? " file in the index: " : " files in the index: ") +
                        std::to_string(rows.size()) + " compared, " +
                        std::to_string(nUnshared + nSharing) + " share nothing";
  if (nChanged > 0) strLine += "; " + std::to_string(nChanged) + " changed since indexed";
  if (nMissing > 0) strLine += "; " + std::to_string(nMissing) + " missing";
  return strLine + "\n";
}

}  // namespace zentor::cli
