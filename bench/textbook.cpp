// The textbook comparison of one source with one target: the reference
// comparison (engine/reference/reference_comparison.h), plain and slow. Both
// files get a window-sum index sorted by sum and content; cc_quick looks every
// source sum up in the target; the exact pass walks the source index in
// order, skips window starts already covered, looks each window up by sum and
// content, and extends every match byte by byte. It is the reference that the
// benchmark measures zentor against, for speed and for equal results.
//
//   textbook WINDOW SOURCE TARGET
//
// prints one line "cc<TAB>cc_quick<TAB>nseg<TAB>max_seg<TAB>min_seg<TAB>med_seg"
// with the numbers formatted as in zentor's report.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "bench/whole_file.h"
#include "engine/reference/reference_comparison.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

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
  const zentor::reference::Result result = zentor::reference::RunPasses(source, target, n);
  const std::vector<std::uint32_t>& runs = result.anSegments;
  const double cc = result.dCc;
  const double quick = result.dQuick;
  const std::uint32_t longest = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
  const std::uint32_t shortest = runs.empty() ? 0 : *std::min_element(runs.begin(), runs.end());
  std::printf("%6.4f\t%6.4f\t%zu\t%u\t%u\t%3.1f\n", cc, quick, runs.size(), longest, shortest,
              static_cast<double>(Median(runs)));
  return 0;
}
