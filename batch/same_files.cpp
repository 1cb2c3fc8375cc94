// Grouping the targets by file identity, in one pass over their paths.
#include "batch/same_files.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/file_system.h"

namespace zentor {

namespace {

// Mixes both parts of the identity into one value, with unsigned wrap-around. Two files with equal
// hashes are still told apart, because the map compares the identities themselves.
struct IdentityHash {
  std::size_t operator()(const FileIdentity& identity) const {
    return std::hash<std::uint64_t>()(identity.nFile * 0x9E3779B97F4A7C15ull ^ identity.nVolume);
  }
};

}  // namespace

// For the paths a, b, a the result is anFirst 0, 1, 0 and anRepeats 1, 0, 0.
SameFiles FindSameFiles(const std::vector<std::string>& astrPaths, const char* pszSource) {
  const std::size_t nCount = astrPaths.size();
  SameFiles same;
  same.anFirst.assign(nCount, 0);
  same.anRepeats.assign(nCount, 0);
  same.abSource.assign(nCount, false);
  FileIdentity source;
  const bool bSourceKnown = pszSource != nullptr && GetFileIdentity(pszSource, source);
  std::unordered_map<FileIdentity, long, IdentityHash> firsts;
  for (std::size_t i = 0; i < nCount; ++i) {
    const long nIndex = static_cast<long>(i);
    same.anFirst[i] = nIndex;
    FileIdentity identity;
    // A target whose identity cannot be told stays its own first and is never marked as the
    // source.
    if (!GetFileIdentity(astrPaths[i].c_str(), identity)) continue;
    same.abSource[i] = bSourceKnown && identity == source;
    // emplace leaves an existing entry alone, so the map keeps the lowest index for each identity
    // and later repeats all point to it.
    const auto [it, bNew] = firsts.emplace(identity, nIndex);
    if (bNew) continue;
    same.anFirst[i] = it->second;
    ++same.anRepeats[static_cast<std::size_t>(it->second)];
  }
  return same;
}

}  // namespace zentor
