// Single-linkage clustering of the files over their links, kept as ordered
// lists that are joined end to end.
#include "report/file_groups.h"

#include <algorithm>
#include <numeric>

namespace zentor {

namespace {

class CGroups {
 public:
  explicit CGroups(std::uint32_t nFiles) : m_anParent(nFiles), m_members(nFiles) {
    std::iota(m_anParent.begin(), m_anParent.end(), 0u);
    for (std::uint32_t f = 0; f < nFiles; ++f) m_members[f] = {f};
  }

  std::uint32_t Root(std::uint32_t f) {
    while (m_anParent[f] != f) f = m_anParent[f] = m_anParent[m_anParent[f]];
    return f;
  }

  // Joins the groups of a and b, a's group first, turned so that a ends it
  // and b begins the other where either stands at an end.
  void Join(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t ra = Root(a), rb = Root(b);
    if (ra == rb) return;
    std::vector<std::uint32_t>& first = m_members[ra];
    std::vector<std::uint32_t>& second = m_members[rb];
    if (first.front() == a && first.back() != a) std::reverse(first.begin(), first.end());
    if (second.back() == b && second.front() != b) std::reverse(second.begin(), second.end());
    first.insert(first.end(), second.begin(), second.end());
    std::vector<std::uint32_t>().swap(second);
    m_anParent[rb] = ra;
  }

  // Every group with at least nMinimum files, largest first (ties by their
  // first file).
  std::vector<std::vector<std::uint32_t>> Groups(std::size_t nMinimum) {
    std::vector<std::vector<std::uint32_t>> groups;
    for (std::uint32_t f = 0; f < m_anParent.size(); ++f) {
      if (Root(f) == f && m_members[f].size() >= nMinimum) groups.push_back(m_members[f]);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& x, const auto& y) { return x.size() > y.size(); });
    return groups;
  }

 private:
  std::vector<std::uint32_t> m_anParent;
  std::vector<std::vector<std::uint32_t>> m_members;
};

}  // namespace

FileGroups GroupFiles(std::uint32_t nFiles, std::vector<FileLink> links, double dThreshold) {
  std::stable_sort(links.begin(), links.end(),
                   [](const FileLink& x, const FileLink& y) { return x.dStrength > y.dStrength; });
  FileGroups result;
  CGroups families(nFiles), order(nFiles);
  for (const FileLink& link : links) {
    order.Join(link.nFileA, link.nFileB);
    if (link.dStrength >= dThreshold) families.Join(link.nFileA, link.nFileB);
  }
  for (const auto& group : order.Groups(1)) {
    result.anOrder.insert(result.anOrder.end(), group.begin(), group.end());
  }
  std::vector<std::uint32_t> anPosition(nFiles);
  for (std::uint32_t k = 0; k < nFiles; ++k) anPosition[result.anOrder[k]] = k;
  result.families = families.Groups(2);
  for (auto& family : result.families) {
    std::sort(family.begin(), family.end(),
              [&](std::uint32_t x, std::uint32_t y) { return anPosition[x] < anPosition[y]; });
  }
  return result;
}

}  // namespace zentor
