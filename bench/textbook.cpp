// The textbook comparison of one source with one target, the plain way: both
// files get a window-sum index sorted with std::sort (by sum, equal sums by
// the window's bytes, identical windows by offset); cc_quick searches every
// source sum in the target; the exact pass walks the source index in order,
// skips window starts already covered, looks each window up by a halving
// search for its sum and a walk along the sum run with memcmp, and extends
// every match byte by byte. It is the reference that the benchmark measures
// zentor against, for speed and for equal results.
//
//   textbook WINDOW SOURCE TARGET
//
// prints one line "cc<TAB>cc_quick<TAB>nseg<TAB>max_seg<TAB>min_seg<TAB>med_seg"
// with the numbers formatted as in zentor's report.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "bench/whole_file.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Entry {
  std::uint32_t sum;
  std::uint32_t offset;
};

// The windows at offsets 0 to L - n - 1 (the last possible window has no
// entry), sorted by sum, then by content, then by offset.
std::vector<Entry> BuildIndex(const Bytes& bytes, std::uint32_t n) {
  const auto count = static_cast<std::uint32_t>(bytes.size() - n);
  std::vector<Entry> index(count);
  std::uint32_t sum = 0;
  for (std::uint32_t k = 0; k < n; ++k) sum += bytes[k];
  for (std::uint32_t k = 0; k < count; ++k) {
    if (k > 0) sum = sum + bytes[k + n - 1] - bytes[k - 1];
    index[k] = Entry{sum, k};
  }
  const std::uint8_t* p = bytes.data();
  std::sort(index.begin(), index.end(), [p, n](const Entry& a, const Entry& b) {
    if (a.sum != b.sum) return a.sum < b.sum;
    const int c = std::memcmp(p + a.offset, p + b.offset, n);
    if (c != 0) return c < 0;
    return a.offset < b.offset;
  });
  return index;
}

bool SumLess(const Entry& e, std::uint32_t s) {
  return e.sum < s;
}

bool HasSum(const std::vector<Entry>& index, std::uint32_t s) {
  const auto it = std::lower_bound(index.begin(), index.end(), s, SumLess);
  return it != index.end() && it->sum == s;
}

// The target offset of the lowest-offset window with the sum s and the n
// bytes at pQuery, or -1 when the target has none.
std::int64_t Lookup(const std::vector<Entry>& target, const Bytes& targetBytes, std::uint32_t s,
                    const std::uint8_t* pQuery, std::uint32_t n) {
  auto it = std::lower_bound(target.begin(), target.end(), s, SumLess);
  for (; it != target.end() && it->sum == s; ++it) {
    const int c = std::memcmp(pQuery, targetBytes.data() + it->offset, n);
    if (c == 0) return it->offset;
    if (c < 0) break;  // the run is sorted by content: no equal window follows
  }
  return -1;
}

double QuickPass(const std::vector<Entry>& source, const std::vector<Entry>& target) {
  std::uint64_t hits = 0;
  for (const Entry& e : source) {
    if (HasSum(target, e.sum)) ++hits;
  }
  return static_cast<double>(hits) / static_cast<double>(source.size());
}

double ExactPass(const std::vector<Entry>& source, const Bytes& sourceBytes,
                 const std::vector<Entry>& target, const Bytes& targetBytes, std::uint32_t n,
                 std::vector<std::uint32_t>& runs) {
  const std::int64_t ls = static_cast<std::int64_t>(sourceBytes.size());
  const std::int64_t lt = static_cast<std::int64_t>(targetBytes.size());
  std::vector<std::uint8_t> covered(sourceBytes.size(), 0);
  std::uint64_t counter = 0;
  for (const Entry& e : source) {
    const std::int64_t pos = e.offset;
    if (covered[static_cast<std::size_t>(pos)] != 0) continue;
    const std::int64_t t = Lookup(target, targetBytes, e.sum, sourceBytes.data() + pos, n);
    if (t < 0) continue;
    covered[static_cast<std::size_t>(pos)] = 1;
    // Backwards from the byte before the window.
    std::int64_t p = pos - 1;
    std::int64_t u = t - 1;
    while (p >= 0 && u >= 0 && covered[static_cast<std::size_t>(p)] == 0 &&
           sourceBytes[static_cast<std::size_t>(p)] == targetBytes[static_cast<std::size_t>(u)]) {
      covered[static_cast<std::size_t>(p)] = 1;
      ++counter;
      --p;
      --u;
    }
    const std::int64_t start = p + 1;
    // Forwards: byte b is the last byte of the window that starts at m.
    std::int64_t b = pos + n;
    u = t + n;
    std::int64_t m = pos + 1;
    while (b < ls && u < lt && covered[static_cast<std::size_t>(m)] == 0 &&
           sourceBytes[static_cast<std::size_t>(b)] == targetBytes[static_cast<std::size_t>(u)]) {
      covered[static_cast<std::size_t>(m)] = 1;
      ++counter;
      ++b;
      ++u;
      ++m;
    }
    runs.push_back(static_cast<std::uint32_t>(b - start));
  }
  return static_cast<double>(counter) / static_cast<double>(source.size());
}

// The median as the report gives it: the middle length, or halfway between
// the two middle ones.
float Median(std::vector<std::uint32_t> runs) {
  if (runs.empty()) return 0.0f;
  std::sort(runs.begin(), runs.end());
  const std::size_t lo = (runs.size() - 1) / 2;
  if (runs.size() % 2 == 1) return static_cast<float>(runs[lo]);
  return static_cast<float>(runs[lo]) + static_cast<float>(runs[lo + 1] - runs[lo]) * 0.5f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: textbook WINDOW SOURCE TARGET\n");
    return 2;
  }
  const long window = std::strtol(argv[1], nullptr, 10);
  if (window < 1 || window > 65535) {
    std::fprintf(stderr, "textbook: the window must be 1 to 65535 bytes\n");
    return 2;
  }
  const auto n = static_cast<std::uint32_t>(window);
  Bytes source;
  Bytes target;
  if (!ReadWholeFile(argv[2], source) || !ReadWholeFile(argv[3], target)) {
    std::fprintf(stderr, "textbook: cannot read %s or %s\n", argv[2], argv[3]);
    return 1;
  }
  if (source.size() <= n || target.size() < n ||
      source.size() > std::numeric_limits<std::int32_t>::max() ||
      target.size() > std::numeric_limits<std::int32_t>::max()) {
    std::fprintf(stderr,
                 "textbook: the source must be longer than the window, the target "
                 "at least as long, and both below 2 GiB\n");
    return 1;
  }
  const std::vector<Entry> sourceIndex = BuildIndex(source, n);
  const std::vector<Entry> targetIndex = BuildIndex(target, n);
  const double quick = QuickPass(sourceIndex, targetIndex);
  std::vector<std::uint32_t> runs;
  const double cc = ExactPass(sourceIndex, source, targetIndex, target, n, runs);
  const std::uint32_t longest = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
  const std::uint32_t shortest = runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end());
  std::printf("%6.4f\t%6.4f\t%zu\t%u\t%u\t%3.1f\n", cc, quick, runs.size(), longest, shortest,
              static_cast<double>(Median(runs)));
  return 0;
}
