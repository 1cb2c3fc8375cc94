// The collection index reader under any bytes: whatever the file holds, it is
// refused or read within its bounds. The checksums are made to fit before the
// reader sees the bytes (the header's and, where the directory holds, each
// key block's), so that changes reach the checks behind them: the
// header's numbers, the sections, the names and every block of the key
// stream, which a refused file never gets to and an accepted one is read
// through whole (every file, every pair, and a look-up of each anchor).
#include <cstdint>
#include <cstring>
#include <vector>

#include "batch/collection_index.h"
#include "tests/fuzz/fuzz_input.h"

using namespace zentor;  // the batch names under test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
  std::vector<std::uint8_t> bytes(pData, pData + nSize);
  // Inputs of the seed corpus begin with the magic; others get it, so the
  // fuzzer need not find it.
  if (bytes.size() >= kIndexHeaderSize) {
    std::memcpy(bytes.data(), kIndexMagic, sizeof kIndexMagic);
    SealIndex(bytes.data(), bytes.size());
  }
  CIndexReader reader;
  if (reader.Open(bytes.data(), bytes.size()) != IndexProblem::kNone) return 0;
  std::size_t nNames = 0;
  for (std::uint64_t i = 0; i < reader.FileCount(); ++i) nNames += reader.File(i).name.size();
  LargeVector<std::uint64_t> pairs;
  const bool bWhole = reader.AllPairs(pairs);
  std::vector<std::uint32_t> ids;
  for (const std::uint64_t nPair : pairs) {
    ids.clear();
    const bool bFound = reader.Lookup(static_cast<std::uint32_t>(nPair >> 32), ids);
    // A block that decoded in the walk decodes for the look-up too, and its
    // key names the file it was listed with.
    zentor_fuzz::Require(!bWhole || (bFound && !ids.empty()),
                         "a key listed in the walk is found by its look-up");
    for (const std::uint32_t nFile : ids) {
      zentor_fuzz::Require(nFile < reader.FileCount(), "file numbers stay below the count");
    }
  }
  zentor_fuzz::Require(nNames <= bytes.size(), "the names lie inside the file");
  return 0;
}
