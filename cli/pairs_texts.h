// The texts of an all-pairs run on the terminal and in its JSON Lines: the
// table of the pairs, the JSON line of a pair and of a file too short to
// pair, and the closing summary on standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/all_pairs_run.h"

namespace zentor::cli {

// The table of the pairs as the terminal shows them: file_a, file_b, a_in_b,
// b_in_a and identical ("yes" for two files with the same bytes), names on
// the left and shares on the right, two blanks apart.
std::string FormatPairsTable(const std::vector<std::string>& astrNames,
                             const std::vector<PairRow>& rows);

// {"file_a":...,"file_b":...,"a_in_b":...,"b_in_a":...,"len_a":...,"len_b":...}
// with "identical":true before the brace for two files with the same bytes.
std::string JsonPairLine(const std::string& strA, const std::string& strB, const PairRow& row);

// {"file":...,"status":"too_short","len":...}: a file shorter than the window
// that holds the bytes of no other file.
std::string JsonTooShortLine(const std::string& strFile, std::uint32_t nLength);

// What the run did with its files, counted for the summary.
struct PairsCounts {
  std::size_t nFiles = 0;     // listed
  std::size_t nRead = 0;      // read or failed before a stop came
  std::size_t nTooShort = 0;  // shorter than the window, identical to none
  std::size_t nFailed = 0;    // could not be read
  long nPairs = 0;
  long nIdentical = 0;  // of the pairs, those of files with the same bytes
  long nLeftOut = 0;    // files the filter left out of the directory
};

// "7 files: 5 compared, 1 too short, 1 failed; 4 pairs, 1 identical",
// line end included: each count that is not 0 after "compared", the files a
// stop left unread as "not reached", then the files --filter left out of the
// directory as in the single-source summary.
std::string PairsSummaryLine(const PairsCounts& counts);

}  // namespace zentor::cli
