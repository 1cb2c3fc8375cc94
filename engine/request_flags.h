// The request flag word of a run: one 16-bit atomic word whose low byte is the
// stop request and whose high byte is the skip request. Stop sets the stop
// byte alone; Skip stores both bytes at once, so a skip always carries a stop;
// clearing stores 0 into the whole word, so a Skip pressed at that moment is
// either cleared whole or kept whole.
#pragma once

#include <atomic>
#include <cstdint>

namespace zentor {

class CRequestFlags {
 public:
  static constexpr std::uint16_t kStop = 0x0001;
  static constexpr std::uint16_t kSkip = 0x0101;

  void RequestStop() { m_wFlags.fetch_or(kStop); }
  void RequestSkip() { m_wFlags.store(kSkip); }
  void Clear() { m_wFlags.store(0); }

  bool IsStopRequested() const { return (m_wFlags.load() & 0x00FF) != 0; }
  bool IsSkipRequested() const { return (m_wFlags.load() & 0xFF00) != 0; }
  std::uint16_t Word() const { return m_wFlags.load(); }

 private:
  std::atomic<std::uint16_t> m_wFlags{0};
};

// The engine polls only the stop byte, through a pointer that may be null.
inline bool StopRequested(const CRequestFlags* pFlags) {
  return pFlags != nullptr && pFlags->IsStopRequested();
}

}  // namespace zentor
