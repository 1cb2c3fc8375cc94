// The bytes of a file that its shared windows cover: windows of n bytes,
// given by their starts in ascending order, merged into the stretches they
// cover and counted. The two shares of a comparison (how much of the source
// lies in windows the target also holds, and the other way round) are such
// counts divided by the file's length.
#pragma once

#include <cstdint>
#include <vector>

namespace zentor {

// A stretch of bytes [nBegin, nEnd).
struct ByteSpan {
  std::uint32_t nBegin = 0;
  std::uint32_t nEnd = 0;
  bool operator==(const ByteSpan&) const = default;
};

class CCoveredBytes {
 public:
  // pSpans, when given, receives the merged stretches.
  explicit CCoveredBytes(std::uint32_t nWindow, std::vector<ByteSpan>* pSpans = nullptr)
      : m_nWindow(nWindow), m_pSpans(pSpans) {}

  // The window that starts at nStart, no earlier than the last one added.
  void Add(std::uint32_t nStart) {
    const std::uint64_t nEnd = std::uint64_t{nStart} + m_nWindow;
    if (nStart > m_nEnd || m_bEmpty) {
      m_nCount += m_nWindow;
      if (m_pSpans != nullptr) m_pSpans->push_back({nStart, static_cast<std::uint32_t>(nEnd)});
    } else if (nEnd > m_nEnd) {
      m_nCount += nEnd - m_nEnd;
      if (m_pSpans != nullptr) m_pSpans->back().nEnd = static_cast<std::uint32_t>(nEnd);
    }
    if (nEnd > m_nEnd) m_nEnd = nEnd;
    m_bEmpty = false;
  }

  std::uint64_t Count() const { return m_nCount; }

 private:
  std::uint32_t m_nWindow;
  std::vector<ByteSpan>* m_pSpans;
  std::uint64_t m_nCount = 0;
  std::uint64_t m_nEnd = 0;
  bool m_bEmpty = true;
};

}  // namespace zentor
