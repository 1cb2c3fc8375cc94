// CTextString: construction, assignment and the editing operations (append,
// insert, remove, extract). An operation that needs a new buffer fills it
// completely before it releases the old one, so its texts may lie inside the
// object's own buffer, and a buffer that cannot be obtained leaves the object
// as it was.
#include "support/text_string.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "support/text_buffer.h"

using zentor::TextPiece;

namespace {

// Characters of the text before its terminating zero, at most nLimit.
std::size_t LengthUpTo(const char* pszText, std::size_t nLimit) {
  std::size_t nLength = 0;
  while (nLength < nLimit && pszText[nLength] != '\0') ++nLength;
  return nLength;
}

}  // namespace

CTextString::CTextString(const char* pszText) {
  m_pszData = zentor::JoinPieces({{pszText, zentor::LengthOf(pszText)}});
  if (m_pszData == nullptr) {
    m_bError = 1;
    m_pszData = zentor::SharedEmptyText();
  }
}

CTextString::~CTextString() {
  zentor::ReleaseText(m_pszData);
}

int CTextString::Length() const {
  return TextLength(m_pszData);
}

int CTextString::AdoptBuffer(char* pszNew) {
  if (pszNew == nullptr) return 0;
  zentor::ReleaseText(m_pszData);
  m_pszData = pszNew;
  return 1;
}

void CTextString::EmptyInPlace() {
  // The shared empty text is never written, not even with its own zero.
  if (m_pszData[0] != '\0') m_pszData[0] = '\0';
}

int CTextString::AssignRange(const char* pszText, std::size_t nLength) {
  return AdoptBuffer(zentor::JoinPieces({{pszText, nLength}}));
}

int CTextString::AssignText(const char* pszText) {
  if (pszText == nullptr || pszText[0] == '\0') {
    EmptyInPlace();
    return 1;
  }
  if (std::strcmp(pszText, m_pszData) == 0) return 1;
  return AssignRange(pszText, std::strlen(pszText));
}

CTextString& CTextString::Assign(const char* pszText) {
  AssignText(pszText);
  return *this;
}

int CTextString::AssignLeft(const char* pszText, int nCount) {
  if (pszText == nullptr || nCount <= 0) return 0;
  return AssignRange(pszText, LengthUpTo(pszText, static_cast<std::size_t>(nCount)));
}

int CTextString::Append(const char* pszText) {
  if (pszText == nullptr || m_bError != 0) return 0;
  return AdoptBuffer(
      zentor::JoinPieces({{m_pszData, std::strlen(m_pszData)}, {pszText, std::strlen(pszText)}}));
}

int CTextString::Insert(int nPos, const char* pszText, int nCount) {
  if (nPos < 0 || nCount < 0) return 0;
  const std::size_t nTextLength = zentor::LengthOf(pszText);
  const std::size_t nLength = std::strlen(m_pszData);
  const auto nAt = static_cast<std::size_t>(nPos);
  std::size_t nInsert = nCount == 0 ? nTextLength : static_cast<std::size_t>(nCount);

  if (nAt < nLength) {
    // Inside the text: nInsert positions, the text first, blanks after it.
    if (nInsert == 0) return 1;
    char* pszNew = zentor::AllocateText(nLength + nInsert);
    if (pszNew == nullptr) return 0;
    const std::size_t nCopied = std::min(nInsert, nTextLength);
    std::memcpy(pszNew, m_pszData, nAt);
    if (nCopied > 0) std::memcpy(pszNew + nAt, pszText, nCopied);
    std::memset(pszNew + nAt + nCopied, ' ', nInsert - nCopied);
    std::memcpy(pszNew + nAt + nInsert, m_pszData + nAt, nLength - nAt + 1);
    return AdoptBuffer(pszNew);
  }

  // At or beyond the end: the text's trailing blanks are not placed, and the
  // gap up to the position is filled with blanks.
  std::size_t nVisible = nTextLength;
  while (nVisible > 0 && pszText[nVisible - 1] == ' ') --nVisible;
  nInsert = std::min(nInsert, nVisible);
  if (nInsert == 0) return 1;
  char* pszNew = zentor::AllocateText(nAt + nInsert);
  if (pszNew == nullptr) return 0;
  std::memcpy(pszNew, m_pszData, nLength);
  std::memset(pszNew + nLength, ' ', nAt - nLength);
  std::memcpy(pszNew + nAt, pszText, nInsert);
  pszNew[nAt + nInsert] = '\0';
  return AdoptBuffer(pszNew);
}

int CTextString::Remove(int nPos, int nCount) {
  if (nPos < 0 || nCount < 0) return 0;
  const std::size_t nLength = std::strlen(m_pszData);
  const auto nAt = static_cast<std::size_t>(nPos);
  const auto nRemove = static_cast<std::size_t>(nCount);
  if (nAt >= nLength) return 1;
  if (nAt + nRemove >= nLength) {
    m_pszData[nAt] = '\0';
  } else {
    std::memmove(m_pszData + nAt, m_pszData + nAt + nRemove, nLength - nAt - nRemove + 1);
  }
  return 1;
}

CTextString* CTextString::Extract(int nPos, int nCount) {
  if (nPos < 0) return nullptr;
  auto* pPart = new (std::nothrow) CTextString();
  if (pPart == nullptr) return nullptr;
  if (pPart->m_bError != 0) {
    delete pPart;
    return nullptr;
  }
  const std::size_t nLength = std::strlen(m_pszData);
  const auto nAt = static_cast<std::size_t>(nPos);
  if (nAt >= nLength) return pPart;
  std::size_t nTake = nLength - nAt;
  if (nCount >= 0) nTake = std::min(nTake, static_cast<std::size_t>(nCount));
  if (nTake == 0) return pPart;
  if (pPart->AssignRange(m_pszData + nAt, nTake) == 0) {
    delete pPart;
    return nullptr;
  }
  Remove(nPos, static_cast<int>(nTake));
  return pPart;
}
