// Grouping the files by length, hash and bytes.
#include "batch/identical_files.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

namespace zentor {

namespace {

// The zero test keeps memcmp away from the pointer of an empty file, which may be null.
bool SameBytes(const FileView& a, const FileView& b) {
  return a.nLength == b.nLength &&
         (a.nLength == 0 || std::memcmp(a.pBytes, b.pBytes, a.nLength) == 0);
}

// Links every file of one hash run (files of one length) to the later files
// with the same bytes.
void LinkSameBytes(const std::vector<FileView>& files, const std::vector<std::uint32_t>& anRun,
                   std::vector<std::vector<std::uint32_t>>& later) {
  // Each pair is compared once, from the lower file number, as the run is ascending. If files 2, 5
  // and 7 are the same, later[2] gets 5 and 7, later[5] gets 7, and later[7] stays empty.
  for (std::size_t i = 0; i < anRun.size(); ++i) {
    for (std::size_t j = i + 1; j < anRun.size(); ++j) {
      if (SameBytes(files[anRun[i]], files[anRun[j]])) later[anRun[i]].push_back(anRun[j]);
    }
  }
}

}  // namespace

// Narrows in three steps, so that bytes are compared only between files alike in length and hash.
// abLoaded needs an entry for each file; one that isn't loaded keeps an empty list and appears in
// no other.
std::vector<std::vector<std::uint32_t>> FindIdenticalFiles(const std::vector<FileView>& files,
                                                           const std::vector<bool>& abLoaded) {
  std::vector<std::vector<std::uint32_t>> later(files.size());
  // (length, file) in order: files of one length sit together.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> byLength;
  for (std::uint32_t n = 0; n < files.size(); ++n) {
    if (abLoaded[n]) byLength.emplace_back(files[n].nLength, n);
  }
  std::sort(byLength.begin(), byLength.end());
  std::vector<std::pair<std::size_t, std::uint32_t>> byHash;
  std::vector<std::uint32_t> anRun;
  for (std::size_t nBegin = 0; nBegin < byLength.size();) {
    std::size_t nEnd = nBegin + 1;
    while (nEnd < byLength.size() && byLength[nEnd].first == byLength[nBegin].first) ++nEnd;
    // A file whose length no other shares can't have a twin, so it is never hashed.
    if (nEnd - nBegin > 1) {
      byHash.clear();
      for (std::size_t k = nBegin; k < nEnd; ++k) {
        const FileView& file = files[byLength[k].second];
        const std::string_view bytes(reinterpret_cast<const char*>(file.pBytes), file.nLength);
        byHash.emplace_back(std::hash<std::string_view>()(bytes), byLength[k].second);
      }
      // Pairs with equal hashes fall in order of file number, which gives LinkSameBytes its
      // ascending run.
      std::sort(byHash.begin(), byHash.end());
      for (std::size_t h = 0; h < byHash.size();) {
        std::size_t hEnd = h + 1;
        while (hEnd < byHash.size() && byHash[hEnd].first == byHash[h].first) ++hEnd;
        anRun.clear();
        for (std::size_t k = h; k < hEnd; ++k) anRun.push_back(byHash[k].second);
        // Equal hashes only propose candidates, since different contents can share a hash; the
        // byte comparison decides.
        LinkSameBytes(files, anRun, later);
        h = hEnd;
      }
    }
    nBegin = nEnd;
  }
  return later;
}

}  // namespace zentor
