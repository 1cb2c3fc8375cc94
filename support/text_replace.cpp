// CTextString: replacing every occurrence of a text, and replacing what
// follows the last occurrence of a marker. The new content is built in a new
// buffer before the old one is released, so the texts may lie inside it.
#include <cstring>

#include "support/text_buffer.h"
#include "support/text_string.h"

namespace {

// ReplaceAll stops after this many replacements. Kept on purpose although
// nothing in the program comes near it: the count fits a signed 16-bit value,
// and callers get the same count and the same text as they always have.
constexpr int kMaxReplacements = 32767;

// The number of occurrences of the pattern that a left-to-right replacement
// meets, at most kMaxReplacements. The search resumes after each occurrence.
int CountOccurrences(const char* pszText, const char* pszFind, std::size_t nFind) {
  int nFound = 0;
  for (const char* pszAt = FindText(pszText, pszFind);
       pszAt != nullptr && nFound < kMaxReplacements; pszAt = FindText(pszAt + nFind, pszFind)) {
    ++nFound;
  }
  return nFound;
}

}  // namespace

int CTextString::ReplaceAll(const char* pszFind, const char* pszReplacement) {
  const std::size_t nFind = zentor::LengthOf(pszFind);
  if (nFind == 0) return 0;
  const int nFound = CountOccurrences(m_pszData, pszFind, nFind);
  if (nFound == 0) return 0;

  const std::size_t nReplacement = zentor::LengthOf(pszReplacement);
  const std::size_t nLength = std::strlen(m_pszData);
  const auto nTimes = static_cast<std::size_t>(nFound);
  const std::size_t nNewLength = nLength - nTimes * nFind + nTimes * nReplacement;
  char* pszNew = zentor::AllocateText(nNewLength);
  if (pszNew == nullptr) return 0;

  const char* pszRead = m_pszData;
  char* pszWrite = pszNew;
  for (int i = 0; i < nFound; ++i) {
    const char* pszAt = FindText(pszRead, pszFind);
    const auto nBefore = static_cast<std::size_t>(pszAt - pszRead);
    std::memcpy(pszWrite, pszRead, nBefore);
    pszWrite += nBefore;
    if (nReplacement > 0) std::memcpy(pszWrite, pszReplacement, nReplacement);
    pszWrite += nReplacement;
    pszRead = pszAt + nFind;
  }
  std::memcpy(pszWrite, pszRead, std::strlen(pszRead) + 1);
  AdoptBuffer(pszNew);
  return nFound;
}

int CTextString::ReplaceAfterLast(const char* pszMarker, const char* pszAddition) {
  if (pszAddition == nullptr || m_bError != 0) return 0;
  if (pszMarker == nullptr) pszMarker = "";
  const std::size_t nMarker = std::strlen(pszMarker);
  const std::size_t nAddition = std::strlen(pszAddition);

  const char* pszLast = nullptr;
  for (const char* pszAt = FindText(m_pszData, pszMarker); pszAt != nullptr;
       pszAt = *pszAt != '\0' ? FindText(pszAt + 1, pszMarker) : nullptr) {
    pszLast = pszAt;
  }
  if (pszLast == nullptr) {
    return AdoptBuffer(zentor::JoinPieces(
        {{m_pszData, std::strlen(m_pszData)}, {pszMarker, nMarker}, {pszAddition, nAddition}}));
  }
  const auto nKeep = static_cast<std::size_t>(pszLast - m_pszData) + nMarker;
  return AdoptBuffer(zentor::JoinPieces({{m_pszData, nKeep}, {pszAddition, nAddition}}));
}
