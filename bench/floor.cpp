// The floor: the least work any comparison of files does. Reads the source and
// each target whole and computes, for every window of n bytes of each, a
// rolling byte sum and a 64-bit rolling polynomial hash, folded into one
// checksum that it prints so that none of the work can be left out. With
// several targets the source is read once, as a job of many targets does.
//
//   floor WINDOW SOURCE TARGET...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/whole_file.h"

namespace {

constexpr std::uint64_t kBase = 0x100000001b3ull;

// Folds the sum and the hash of every window of n bytes into the checksum.
std::uint64_t FoldWindows(const std::vector<std::uint8_t>& bytes, std::uint32_t n,
                          std::uint64_t checksum) {
  if (bytes.size() < n) return checksum;
  std::uint64_t outPower = 1;  // kBase^(n-1): weight of the byte that leaves
  for (std::uint32_t k = 1; k < n; ++k) outPower *= kBase;
  std::uint32_t sum = 0;
  std::uint64_t hash = 0;
  for (std::uint32_t k = 0; k < n; ++k) {
    sum += bytes[k];
    hash = hash * kBase + bytes[k];
  }
  checksum = checksum * 31 + (hash ^ sum);
  for (std::size_t k = n; k < bytes.size(); ++k) {
    const std::uint8_t out = bytes[k - n];
    const std::uint8_t in = bytes[k];
    sum = sum - out + in;
    hash = (hash - out * outPower) * kBase + in;
    checksum = checksum * 31 + (hash ^ sum);
  }
  return checksum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: floor WINDOW SOURCE TARGET...\n");
    return 2;
  }
  const long window = std::strtol(argv[1], nullptr, 10);
  if (window < 1 || window > 65535) {
    std::fprintf(stderr, "floor: the window must be 1 to 65535 bytes\n");
    return 2;
  }
  const auto n = static_cast<std::uint32_t>(window);
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(argv[2], bytes)) {
    std::fprintf(stderr, "floor: cannot read %s\n", argv[2]);
    return 1;
  }
  std::uint64_t checksum = FoldWindows(bytes, n, 0);
  for (int i = 3; i < argc; ++i) {
    if (!ReadWholeFile(argv[i], bytes)) {
      std::fprintf(stderr, "floor: cannot read %s\n", argv[i]);
      return 1;
    }
    checksum = FoldWindows(bytes, n, checksum);
  }
  std::printf("%016llx\n", static_cast<unsigned long long>(checksum));
  return 0;
}
