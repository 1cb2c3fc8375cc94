// The first steps of every target comparison: open the target, take its
// length, allocate, read it whole and close it, each with its own message and
// with the stop request polled between them; then hand the bytes to the
// comparison proper. Measures the time of the whole comparison.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/request_flags.h"

class CTextString;

namespace zentor {

inline constexpr char kStopRequestedMessage[] = "Stop requested.";
inline constexpr char kNoMemoryMessage[] = "Unable to allocate enough memory to load file: ";

// Replaces the message by the text (and the path, when given); gives false.
bool FailWith(CTextString& message, const char* pszText, const char* pszPath = nullptr);

using LoadedTargetStep = std::function<bool(const std::uint8_t* pBytes, std::uint32_t nLength)>;

// Sets the target length to 0, loads the target and runs the step on its
// bytes; the time covers everything. Gives the step's result, or false with
// the message of the step that failed.
bool CompareTargetFile(const char* pszPath, const CRequestFlags* pFlags, CTextString& message,
                       std::uint32_t& nTargetLength, std::int32_t& nTimeMs,
                       const LoadedTargetStep& step);

}  // namespace zentor
