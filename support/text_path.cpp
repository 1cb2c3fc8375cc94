// CTextString: joining a directory and a name, and taking the directory,
// name or extension part of a path, in the Windows form (backslash, drive
// colon) or the POSIX form (slash, no drive).
#include <algorithm>
#include <cstring>

#include "support/ascii.h"
#include "support/text_buffer.h"
#include "support/text_string.h"

using zentor::IsBlankOrTab;
using zentor::PathForm;

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Indexes of a parsed path. The name runs from nameStart to end, the
// extension from lastDot to end.
struct PathParts {
  std::size_t start = 0;      // first character that is not a blank or tab
  std::size_t nameStart = 0;  // one past the directory part
  std::size_t lastDot = 0;    // the last dot of the path, when hasExtension
  std::size_t end = 0;        // first blank, tab or zero at or after the name's anchor
  bool hasDirectory = false;
  bool hasExtension = false;
};

// The last index in [from, to) that holds c, or kNone.
std::size_t LastIndexOf(const char* pszPath, std::size_t from, std::size_t to, char c) {
  for (std::size_t i = to; i > from; --i) {
    if (pszPath[i - 1] == c) return i - 1;
  }
  return kNone;
}

// Splits the path; false when it holds nothing but blanks and tabs. The name
// begins after the last separator (or, in the Windows form, the drive colon)
// before the last dot; a separator after that dot moves it further. The
// name ends at the first blank or tab after the dot, or after the name start
// when the dot lies in the directory part.
bool ParsePath(const char* pszPath, PathForm form, PathParts& parts) {
  const std::size_t nLength = std::strlen(pszPath);
  std::size_t nStart = 0;
  while (IsBlankOrTab(pszPath[nStart])) ++nStart;
  if (pszPath[nStart] == '\0') return false;

  const char separator = zentor::PathSeparator(form);
  const std::size_t nLastDot = LastIndexOf(pszPath, 0, nLength, '.');
  const std::size_t nStop = nLastDot != kNone ? nLastDot : nLength;

  std::size_t nNameStart = nStart;
  const std::size_t nSeparator = LastIndexOf(pszPath, nStart, nStop, separator);
  const std::size_t nColon =
      form == PathForm::Windows ? LastIndexOf(pszPath, nStart, nStop, ':') : kNone;
  if (nSeparator != kNone) {
    nNameStart = nSeparator + 1;
  } else if (nColon != kNone) {
    nNameStart = nColon + 1;
  }

  std::size_t nAnchor = nStop;
  const std::size_t nLastSeparator = LastIndexOf(pszPath, 0, nLength, separator);
  if (nLastSeparator != kNone && nLastSeparator >= nNameStart) {
    nNameStart = nLastSeparator + 1;
    nAnchor = std::max(nStop, nNameStart);
  }

  std::size_t nEnd = nAnchor;
  while (pszPath[nEnd] != '\0' && !IsBlankOrTab(pszPath[nEnd])) ++nEnd;

  parts.start = nStart;
  parts.nameStart = nNameStart;
  parts.lastDot = nStop;
  parts.end = nEnd;
  // Anything before the name start is a directory part, also when only a
  // separator after the last dot revealed it.
  parts.hasDirectory = nNameStart > nStart;
  parts.hasExtension = nLastDot != kNone && nLastDot > nNameStart;
  return true;
}

}  // namespace

int CTextString::JoinPath(const char* pszDirectory, const char* pszName, PathForm form) {
  const zentor::TextPiece directory = zentor::TrimmedLine(pszDirectory);
  if (directory.length == 0) return AssignText(pszName);
  const char separator = zentor::PathSeparator(form);
  const std::size_t nSeparator = directory.text[directory.length - 1] == separator ? 0 : 1;
  return AdoptBuffer(zentor::JoinPieces(
      {directory, {&separator, nSeparator}, {pszName, zentor::LengthOf(pszName)}}));
}

int CTextString::AssignPathPart(const char* pszPath, int bDirectory, int bName, int bExtension,
                                PathForm form) {
  if (pszPath == nullptr) return 0;
  for (int nFlag : {bDirectory, bName, bExtension}) {
    if (nFlag != 0 && nFlag != 1) return 0;
  }
  PathParts parts;
  if (!ParsePath(pszPath, form, parts)) return 0;

  const std::size_t nNameEnd = parts.hasExtension ? parts.lastDot : parts.end;
  std::size_t nFrom = 0;
  std::size_t nTo = 0;
  switch (bDirectory * 4 + bName * 2 + bExtension) {
    case 4:  // 1 0 0: the directory with its closing separator or colon
      if (!parts.hasDirectory) {
        EmptyInPlace();
        return 1;
      }
      nFrom = parts.start;
      nTo = parts.nameStart;
      break;
    case 3:  // 0 1 1: name with extension
      nFrom = parts.nameStart;
      nTo = parts.end;
      break;
    case 1:  // 0 0 1: the extension with its dot
      if (!parts.hasExtension) return 0;
      nFrom = parts.lastDot;
      nTo = parts.end;
      break;
    case 7:  // 1 1 1: the whole path (from its first character without a directory)
      nFrom = parts.hasDirectory ? parts.start : 0;
      nTo = parts.end;
      break;
    case 6:  // 1 1 0: the whole path without extension, likewise
      nFrom = parts.hasDirectory ? parts.start : 0;
      nTo = nNameEnd;
      break;
    case 2:  // 0 1 0: the name without extension
      nFrom = parts.nameStart;
      nTo = nNameEnd;
      break;
    default:
      return 0;
  }
  if (nTo <= nFrom) return 0;
  return AssignRange(pszPath + nFrom, nTo - nFrom);
}
