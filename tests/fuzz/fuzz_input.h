// Taking a fuzzer's bytes apart: numbers from the front, texts cut at a
// separator byte, so that one input drives several arguments and every part
// can be any length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zentor_fuzz {

class CFuzzInput {
 public:
  CFuzzInput(const std::uint8_t* pData, std::size_t nSize) : m_pData(pData), m_nSize(nSize) {}

  // The next byte, or 0 when none is left.
  std::uint8_t Byte() { return m_nAt < m_nSize ? m_pData[m_nAt++] : 0; }

  // The bytes up to the next separator (not included), or the rest.
  std::string Text(char cSeparator = '\0') {
    std::string strText;
    while (m_nAt < m_nSize) {
      const char c = static_cast<char>(m_pData[m_nAt++]);
      if (c == cSeparator) break;
      strText += c;
    }
    return strText;
  }

  // The bytes that are left.
  std::string Rest() {
    std::string strText(reinterpret_cast<const char*>(m_pData) + m_nAt, m_nSize - m_nAt);
    m_nAt = m_nSize;
    return strText;
  }

 private:
  const std::uint8_t* m_pData;
  std::size_t m_nSize;
  std::size_t m_nAt = 0;
};

// Ends the fuzzing run with a message when a property does not hold.
[[noreturn]] void Fail(const char* pszWhat);

inline void Require(bool bHolds, const char* pszWhat) {
  if (!bHolds) Fail(pszWhat);
}

}  // namespace zentor_fuzz
