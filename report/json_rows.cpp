// Writing a row as one JSON object: numbers in their shortest exact form.
#include "report/json_rows.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "batch/outcome_words.h"
#include "report/utf8_text.h"

namespace zentor {

namespace {

// Turns one finished row, or the name and length of an unshared file, into a single line of JSON.
// JsonRow and JsonUnsharedRow build the object by hand in a fixed key order, passing texts through
// JsonString and floating-point values through the two JsonNumber overloads, which both end in
// this template. Nothing is kept between calls, so the keys of the two row functions agree only as
// long as both are edited together.
template <typename T>
std::string ShortestOrNull(T value) {
  if (!std::isfinite(value)) return "null";
  char szNumber[64];
  // to_chars picks its overload by T, so 0.1f gives 0.1, while the same value widened to double
  // would give 0.10000000149011612. It writes no terminating zero, hence the string is cut at
  // result.ptr.
  const auto result = std::to_chars(szNumber, szNumber + sizeof szNumber, value);
  return std::string(szNumber, result.ptr);
}

std::string JsonCount(std::uint32_t nValue, bool bKnown) {
  return bKnown ? std::to_string(nValue) : "null";
}

}  // namespace

std::string JsonNumber(double dValue) {
  return ShortestOrNull(dValue);
}

std::string JsonNumber(float fValue) {
  return ShortestOrNull(fValue);
}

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
  const auto known = [](double dValue, bool bKnown) {
    return bKnown ? JsonNumber(dValue) : std::string("null");
  };
  std::string strLine = "{\"File\":" + JsonString(row.strFile);
  strLine += ",\"Len\":" + JsonCount(row.nLength, HasLength(row));
  strLine += ",\"cc\":" + known(row.dCc, HasCc(row));
  // The shares have no flag of their own here: one that is not finite becomes null inside
  // JsonNumber.
  strLine += ",\"src_shared\":" + JsonNumber(row.dSrcShared);
  strLine += ",\"tgt_shared\":" + JsonNumber(row.dTgtShared);
  strLine += ",\"cc_quick\":" + known(row.dQuick, row.bQuickComputed);
  strLine += ",\"time_ms\":" + std::to_string(row.nTimeMs);
  strLine += ",\"nseg\":" + JsonCount(row.segments.nCount, row.bFull);
  strLine += ",\"max_seg\":" + JsonCount(row.segments.nMax, row.bFull);
  strLine += ",\"min_seg\":" + JsonCount(row.segments.nMin, row.bFull);
  strLine += ",\"med_seg\":" + (row.bFull ? JsonNumber(row.segments.fMedian) : std::string("null"));
  strLine += ",\"msg\":" + JsonString(RowMessage(row));
  // The status word goes in without escaping, so it must hold no quote, backslash or control
  // character.
  strLine += ",\"status\":\"" + std::string(StatusWord(row.status)) + "\"";
  strLine += std::string(",\"partial\":") + (IsPartial(row) ? "true" : "false") + "}\n";
  return strLine;
}

std::string JsonUnsharedRow(std::string_view file, std::uint64_t nLength) {
  return "{\"File\":" + JsonString(file) + ",\"Len\":" + std::to_string(nLength) +
         ",\"cc\":0,\"src_shared\":0,\"tgt_shared\":0,\"cc_quick\":null,\"time_ms\":null,"
         "\"nseg\":0,\"max_seg\":0,\"min_seg\":0,\"med_seg\":0,\"msg\":\"\","
         "\"status\":\"unshared\",\"partial\":false}\n";
}

}  // namespace zentor
