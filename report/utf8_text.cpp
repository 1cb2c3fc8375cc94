// Checking UTF-8 sequences byte by byte: lead byte, continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
#include "report/utf8_text.h"

namespace zentor {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The length of the valid sequence at text[i], or 0 when there is none.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) return 1;
  std::size_t nLength = 0;
  unsigned char nLow = 0x80, nHigh = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    nLength = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    nLength = 3;
    if (c == 0xE0) nLow = 0xA0;
    if (c == 0xED) nHigh = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    nLength = 4;
    if (c == 0xF0) nLow = 0x90;
    if (c == 0xF4) nHigh = 0x8F;
  } else {
    return 0;
  }
  if (i + nLength > text.size()) return 0;
  const auto second = static_cast<unsigned char>(text[i + 1]);
  if (second < nLow || second > nHigh) return 0;
  for (std::size_t k = 2; k < nLength; ++k) {
    if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return 0;
  }
  return nLength;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
  std::string strValid;
  strValid.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t nLength = SequenceLength(text, i);
    if (nLength == 0) {
      strValid += kReplacement;
      ++i;
    } else {
      strValid.append(text.substr(i, nLength));
      i += nLength;
    }
  }
  return strValid;
}

}  // namespace zentor
