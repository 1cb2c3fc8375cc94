// Reading and editing the text of a profile (INI) file line by line.
#include "platform/profile_text.h"

#include <cstring>
#include <vector>

#include "platform/ini_lines.h"
#include "support/ascii.h"

namespace zentor {
namespace {

// A line of the profile: what the INI reader makes of it (a group is a
// section, an entry a key, with or without '='), and where it ends.
struct ProfileLine : IniLine {
  // Both views, like those of the base part, point into the text given to SplitLines and own
  // nothing. Body and end together are exactly the bytes of the line, which is how untouched lines
  // are written back unchanged.
  std::string_view body;  // the line without its line end
  std::string_view end;   // "\n", "\r\n" or empty for a last line without one
};

using LineKind = IniLineKind;

// Only ASCII letters are folded; other bytes must match exactly. The length check comes first so
// that b[i] stays in range.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiToLower(a[i]) != AsciiToLower(b[i])) return false;
  }
  return true;
}

// Comments begin with ';' or '#'.
void Classify(ProfileLine& line) {
  // Assigns the base part only, so body and end keep what SplitLines put there. The body must be
  // set before this call.
  static_cast<IniLine&>(line) = ReadIniLine(line.body, ";#");
}

// The text must outlive the returned lines. Empty text gives no lines, and a final line break does
// not add an empty line after it.
std::vector<ProfileLine> SplitLines(std::string_view text) {
  std::vector<ProfileLine> lines;
  while (!text.empty()) {
    ProfileLine line;
    const std::size_t nBreak = text.find('\n');
    const std::size_t nNext = nBreak == std::string_view::npos ? text.size() : nBreak + 1;
    line.body = text.substr(0, nBreak == std::string_view::npos ? text.size() : nBreak);
    if (!line.body.empty() && line.body.back() == '\r') line.body.remove_suffix(1);
    // Measured from the shortened body, so a removed '\r' lands here: for "a=1\r\nb=2" the body is
    // "a=1", nNext is 5, and the end is the two characters from position 3.
    line.end = text.substr(line.body.size(), nNext - line.body.size());
    Classify(line);
    lines.push_back(line);
    text.remove_prefix(nNext);
  }
  return lines;
}

// Index of the first section of that name, or the count of lines.
std::size_t FindSection(const std::vector<ProfileLine>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::kGroup && SameName(lines[i].name, section)) return i;
  }
  return lines.size();
}

// Index of the next section line after the given one, or the count of lines.
std::size_t SectionEnd(const std::vector<ProfileLine>& lines, std::size_t nSection) {
  // Starts behind the header, which would otherwise end its own section at once.
  std::size_t i = nSection + 1;
  while (i < lines.size() && lines[i].kind != LineKind::kGroup) ++i;
  return i;
}

// Searches [nFirst, nEnd) and gives nEnd when the key is missing, so callers compare with nEnd and
// not with the count of lines. The first of several equal keys wins.
std::size_t FindKey(const std::vector<ProfileLine>& lines, std::size_t nFirst, std::size_t nEnd,
                    std::string_view key) {
  for (std::size_t i = nFirst; i < nEnd; ++i) {
    if (lines[i].kind == LineKind::kEntry && SameName(lines[i].name, key)) return i;
  }
  return nEnd;
}

std::string LineEnd(const std::vector<ProfileLine>& lines) {
  return (lines.empty() || lines.front().end.empty()) ? "\n" : std::string(lines.front().end);
}

// Writes the lines back, leaving out [nSkipFirst, nSkipEnd) and putting the
// insertion before line nInsertAt.
std::string JoinLines(const std::vector<ProfileLine>& lines, std::size_t nSkipFirst,
                      std::size_t nSkipEnd, std::size_t nInsertAt, const std::string& strInsert) {
  std::string strText;
  // Runs one step past the last line, so that an insertion at lines.size() still goes in at the
  // end of the text.
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    // Comes before the skip test, so a line can be left out and replaced at the same index, as
    // SetKey does.
    if (i == nInsertAt) strText += strInsert;
    if (i == lines.size()) break;
    if (i >= nSkipFirst && i < nSkipEnd) continue;
    strText.append(lines[i].body).append(lines[i].end);
  }
  return strText;
}

std::string AppendSection(std::string_view text, const std::string& strEnd, const char* pszSection,
                          const char* pszKey, const char* pszValue) {
  std::string strText(text);
  // Ends an unfinished last line first, then adds a blank line as separator: "[A]\nx=1" with B, k,
  // v becomes "[A]\nx=1\n\n[B]\nk=v\n". Empty text gets neither.
  if (!strText.empty() && strText.back() != '\n') strText += strEnd;
  if (!strText.empty()) strText += strEnd;
  strText += std::string("[") + pszSection + "]" + strEnd;
  strText += std::string(pszKey) + "=" + pszValue + strEnd;
  return strText;
}

std::string SetKey(const std::vector<ProfileLine>& lines, std::size_t nSection, const char* pszKey,
                   const char* pszValue) {
  const std::size_t nEnd = SectionEnd(lines, nSection);
  const std::string strEnd = LineEnd(lines);
  const std::size_t nKey = FindKey(lines, nSection + 1, nEnd, pszKey);
  // An index that JoinLines never reaches, so as a skip range it leaves nothing out.
  const std::size_t nNone = lines.size() + 1;
  if (nKey < nEnd) {
    const ProfileLine& line = lines[nKey];
    // Keeps the spelling of the name in the file and the line's own end: setting KEY to 2 over
    // "Key=1" gives "Key=2".
    const std::string strLine = std::string(line.name) + "=" + pszValue + std::string(line.end);
    return JoinLines(lines, nKey, nKey + 1, nKey, strLine);
  }
  // A new key goes after the last line of the section that is not blank.
  std::size_t nAfter = nEnd;
  while (nAfter > nSection + 1 && lines[nAfter - 1].kind == LineKind::kBlank) --nAfter;
  std::string strLine = std::string(pszKey) + "=" + pszValue + strEnd;
  // An unfinished last line needs its break before the new key, or both would run together. The
  // index is valid because nAfter never drops below nSection + 1, which leaves at least the header
  // before it.
  if (lines[nAfter - 1].end.empty()) strLine = strEnd + strLine;
  return JoinLines(lines, nNone, nNone, nAfter, strLine);
}

}  // namespace

bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string& strValue) {
  const std::vector<ProfileLine> lines = SplitLines(text);
  const std::size_t nSection = FindSection(lines, section);
  if (nSection == lines.size()) return false;
  const std::size_t nEnd = SectionEnd(lines, nSection);
  const std::size_t nKey = FindKey(lines, nSection + 1, nEnd, key);
  if (nKey == nEnd) return false;
  // Copies the value, since the view is only good as long as the text. On the false returns above,
  // strValue is left untouched.
  strValue.assign(lines[nKey].value);
  return true;
}

// The parts are put in as given, without a check for characters that break the layout;
// IsWritableProfileEntry is the test for those.
std::string EditProfileText(std::string_view text, const char* pszSection, const char* pszKey,
                            const char* pszValue) {
  if (pszSection == nullptr) return std::string(text);
  const std::vector<ProfileLine> lines = SplitLines(text);
  const std::size_t nSection = FindSection(lines, pszSection);
  const std::size_t nNone = lines.size() + 1;
  if (nSection == lines.size()) {
    // Removing something from a section that does not exist changes nothing and must not create
    // the section.
    if (pszKey == nullptr || pszValue == nullptr) return std::string(text);
    return AppendSection(text, LineEnd(lines), pszSection, pszKey, pszValue);
  }
  // Tested before the value, so a null key removes the section whatever the value is. Comments and
  // blank lines up to the next header go with it; a later section of the same name stays.
  if (pszKey == nullptr) return JoinLines(lines, nSection, SectionEnd(lines, nSection), nNone, "");
  if (pszValue != nullptr) return SetKey(lines, nSection, pszKey, pszValue);
  const std::size_t nEnd = SectionEnd(lines, nSection);
  const std::size_t nKey = FindKey(lines, nSection + 1, nEnd, pszKey);
  return nKey == nEnd ? std::string(text) : JoinLines(lines, nKey, nKey + 1, nNone, "");
}

// A null key or value passes, because it asks for a removal and writes no text.
bool IsWritableProfileEntry(const char* pszSection, const char* pszKey, const char* pszValue) {
  if (pszSection == nullptr) return false;
  const auto HasBreak = [](const char* psz) {
    return psz != nullptr && std::strpbrk(psz, "\r\n") != nullptr;
  };
  if (HasBreak(pszSection) || HasBreak(pszKey) || HasBreak(pszValue)) return false;
  if (std::strchr(pszSection, ']') != nullptr) return false;
  return pszKey == nullptr || std::strchr(pszKey, '=') == nullptr;
}

unsigned long CopyProfileValue(std::string_view value, char* pszBuffer, unsigned long nSize) {
  // Must come before nSize - 1, which would wrap around for an unsigned 0.
  if (pszBuffer == nullptr || nSize == 0) return 0;
  std::size_t nCount = value.size();
  // Leaves room for the terminator: "abcdef" with size 4 is stored as "abc" and gives 3; size 1
  // stores an empty string and gives 0.
  if (nCount > nSize - 1) nCount = nSize - 1;
  value.copy(pszBuffer, nCount);
  pszBuffer[nCount] = '\0';
  return static_cast<unsigned long>(nCount);
}

std::string ProfileDefault(const char* pszDefault) {
  std::string strDefault = pszDefault != nullptr ? pszDefault : "";
  while (!strDefault.empty() && strDefault.back() == ' ') strDefault.pop_back();
  return strDefault;
}

}  // namespace zentor
