// Writing a row as one JSON object: numbers in their shortest exact form.
#include "cli/json_rows.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli/utf8_text.h"

namespace zentor::cli {

namespace {

// The shortest text that reads back as the same number; null for what JSON
// cannot hold.
template <typename T>
std::string JsonNumber(T value) {
  if (!std::isfinite(value)) return "null";
  char szNumber[64];
  // to_chars ignores the locale, so the decimal sign is a point, as JSON needs. It writes no
  // terminating null, hence the end taken from result.ptr.
  const auto result = std::to_chars(szNumber, szNumber + sizeof szNumber, value);
  return std::string(szNumber, result.ptr);
}

std::string JsonCount(std::uint32_t nValue, bool bKnown) {
  return bKnown ? std::to_string(nValue) : "null";
}

}  // namespace

std::string JsonString(std::string_view text) {
  const std::string strValid = ValidUtf8(text);
  std::string strJson = "\"";
  for (const char c : strValid) {
    switch (c) {
      case '"':
        strJson += "\\\"";
        break;
      case '\\':
        strJson += "\\\\";
        break;
      case '\t':
        strJson += "\\t";
        break;
      case '\n':
        strJson += "\\n";
        break;
      case '\r':
        strJson += "\\r";
        break;
      default:
        // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there and be
        // escaped as a control character. Bytes from 0x80 on are copied as they are.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char szEscape[8];
          std::snprintf(szEscape, sizeof szEscape, "\\u%04x", static_cast<unsigned>(c));
          strJson += szEscape;
        } else {
          strJson += c;
        }
    }
  }
  return strJson + "\"";
}

std::string JsonRow(const BatchRow& row) {
  // Exactly -1.0 marks a row without a cc value, which becomes null; other finite values are
  // written as numbers.
  const bool bCc = row.dCc != -1.0;
  std::string strLine = "{\"File\":" + JsonString(row.strFile);
  strLine += ",\"Len\":" + std::to_string(row.nLength);
  strLine += ",\"cc\":" + (bCc ? JsonNumber(row.dCc) : std::string("null"));
  strLine += ",\"cc_quick\":" + JsonNumber(row.dQuick);
  strLine += ",\"time_ms\":" + std::to_string(row.nTimeMs);
  // The four segment columns hold numbers only when bFull is set; null keeps "not known" apart
  // from a real 0.
  strLine += ",\"nseg\":" + JsonCount(row.nSegments, row.bFull);
  strLine += ",\"max_seg\":" + JsonCount(row.nMaxSegment, row.bFull);
  strLine += ",\"min_seg\":" + JsonCount(row.nMinSegment, row.bFull);
  strLine += ",\"med_seg\":" + (row.bFull ? JsonNumber(row.fMedianSegment) : std::string("null"));
  // JsonString escapes line breaks inside names and messages, so this newline is the only one and
  // each row stays one line.
  strLine += ",\"msg\":" + JsonString(row.strMessage) + "}\n";
  return strLine;
}

}  // namespace zentor::cli
