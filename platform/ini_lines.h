// One reader for the lines of the INI-style files that Zentor reads: the
// settings file (the profile layout) and, on Linux, desktop entries and the
// MIME association lists. A line is blank, a comment, a group header
// "[name]" or an entry "key=value"; which characters open a comment and how
// names compare is the caller's, as the formats differ there.
#pragma once

#include <string_view>

namespace zentor {

enum class IniLineKind { kBlank, kComment, kGroup, kEntry };

struct IniLine {
  IniLineKind kind = IniLineKind::kBlank;
  std::string_view text;    // the whole line, trimmed
  std::string_view name;    // a group's name up to its ']', or an entry's key; trimmed
  std::string_view value;   // an entry's value after its first '=', trimmed
  bool bHasEquals = false;  // an entry with a '=' (without one, the key is the line)
};

// Without blanks and tabs at the start, and without blanks, tabs and CRs at
// the end.
std::string_view TrimIniBlanks(std::string_view text);

// Reads one line (without its line end). A line whose first character after
// the blanks is one of pszCommentMarks is a comment.
IniLine ReadIniLine(std::string_view line, std::string_view commentMarks);

}  // namespace zentor
