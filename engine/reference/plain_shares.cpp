// Covered bytes by their definition.
#include "engine/reference/plain_shares.h"

#include <set>
#include <string>

namespace zentor::reference {

// Collects the distinct windows of y in a set, marks the bytes of each window of x found there,
// and counts the marks.
std::uint32_t CoveredBytes(const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y,
                           std::size_t n) {
  if (n == 0 || x.size() < n || y.size() < n) return 0;
  std::set<std::string> windows;
  for (std::size_t j = 0; j + n <= y.size(); ++j) {
    // The explicit length keeps zero bytes inside a window.
    windows.emplace(reinterpret_cast<const char*>(y.data() + j), n);
  }
  std::vector<bool> covered(x.size(), false);
  for (std::size_t i = 0; i + n <= x.size(); ++i) {
    if (!windows.count(std::string(reinterpret_cast<const char*>(x.data() + i), n))) continue;
    // Marks, not sums, handle overlaps: for x "aaa", y "aa" and n 2, both windows mark the middle
    // byte, giving 3, not 4.
    for (std::size_t k = i; k < i + n; ++k) covered[k] = true;
  }
  std::uint32_t nCovered = 0;
  for (const bool b : covered) nCovered += b ? 1u : 0u;
  return nCovered;
}

}  // namespace zentor::reference
