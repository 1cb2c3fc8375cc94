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

  // The two requests as one load of the word saw them.
  struct Requests {
    bool bStop = false;
    bool bSkip = false;
  };

  void RequestStop() { m_wFlags.fetch_or(kStop); }
  void RequestSkip() { m_wFlags.store(kSkip); }
  void Clear() { m_wFlags.store(0); }

  bool IsStopRequested() const { return HasStop(m_wFlags.load()); }
  bool IsSkipRequested() const { return HasSkip(m_wFlags.load()); }
  // Both requests from one load, so that a skip is never seen without its stop.
  Requests Read() const {
    const std::uint16_t wFlags = m_wFlags.load();
    return {HasStop(wFlags), HasSkip(wFlags)};
  }
  std::uint16_t Word() const { return m_wFlags.load(); }

 private:
  static constexpr std::uint16_t kStopByte = 0x00FF;
  static constexpr std::uint16_t kSkipByte = 0xFF00;
  static bool HasStop(std::uint16_t wFlags) { return (wFlags & kStopByte) != 0; }
  static bool HasSkip(std::uint16_t wFlags) { return (wFlags & kSkipByte) != 0; }

  std::atomic<std::uint16_t> m_wFlags{0};
};

// The engine polls only the stop byte, through a pointer that may be null.
inline bool StopRequested(const CRequestFlags* pFlags) {
  return pFlags != nullptr && pFlags->IsStopRequested();
}

}  // namespace zentor
