// The HTML page of an all-pairs run (--html with --all-pairs): one page that
// needs nothing else. A matrix of the files that have a pair, ordered so that
// related files sit together (report/file_groups.h), its rows and columns
// labelled with short names (report/short_name.h), each cell the share of
// its row's file that lies in its column's file; past what labels fit, the
// matrix is an overview and a labelled zoom shows a part of it. Then the
// files that share nothing, counted and listed; the families, files linked
// at the chosen threshold; the pairs, filtered and sorted on the page; and,
// for the pair under a click (or named by a link ending in "#pair=A,B", the
// files' numbers in the run's list), both shares and the two coverage strips
// with an offset scale: where in each file the content it shares with the
// other lies. Stretches finer than a strip's pixel are merged as the pairs
// arrive, so the page grows with the pairs, not with their stretches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/all_pairs_run.h"

namespace zentor {

struct PairsPageJob {
  std::string strDirectory;  // empty with a list of files
  std::string strFilter;     // empty with a list of files
  WindowSize window;
  double dMinShared = 0.0;
  std::string strDate;
};

class CPairsPage {
 public:
  static constexpr std::uint32_t kStripWidth = 360;  // pixels across a file
  static constexpr std::size_t kLabelLength = 28;    // characters of a matrix label

  // The run's files by number, with their lengths.
  CPairsPage(PairsPageJob job, std::vector<std::string> astrNames,
             std::vector<std::uint32_t> anLengths);

  void AddPair(const PairRow& row);
  std::string Page() const;

 private:
  PairsPageJob m_job;
  std::vector<std::string> m_astrNames;
  std::vector<std::uint32_t> m_anLengths;
  struct Pair {
    std::uint32_t nFileA, nFileB;
    double dAInB, dBInA;
  };
  std::vector<Pair> m_pairs;
  std::string m_strPairData;  // each pair as JSON, with its strips
};

// A strip's pixels of a file of nLength bytes: each stretch becomes the pixels
// it touches, and stretches that share or touch a pixel become one; flat
// [first, end, first, end, ...].
std::vector<std::uint32_t> StripPixels(const CoveredStretch* pStretches, std::uint32_t nCount,
                                       std::uint32_t nLength, std::uint32_t nWidth);

}  // namespace zentor
