// Reading one line of an INI-style file.
#include "platform/ini_lines.h"

#include "support/ascii.h"

namespace zentor {

// The result views the caller's characters, so it is valid only as long as they are.
std::string_view TrimIniBlanks(std::string_view text) {
  while (!text.empty() && IsBlankOrTab(text.front())) text.remove_prefix(1);
  while (!text.empty() && (IsBlankOrTab(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

IniLine ReadIniLine(std::string_view line, std::string_view commentMarks) {
  IniLine result;
  result.text = TrimIniBlanks(line);
  const std::string_view text = result.text;
  // Tested first, because front() in the branches below needs at least one character.
  if (text.empty()) {
    result.kind = IniLineKind::kBlank;
  } else if (commentMarks.find(text.front()) != std::string_view::npos) {
    result.kind = IniLineKind::kComment;
  } else if (text.front() == '[') {
    result.kind = IniLineKind::kGroup;
    const std::string_view inside = text.substr(1);
    // Without a ']' find gives npos and the name runs to the line's end; "[ a ] b" gives "a".
    result.name = TrimIniBlanks(inside.substr(0, inside.find(']')));
  } else {
    result.kind = IniLineKind::kEntry;
    const std::size_t nEqual = text.find('=');
    result.bHasEquals = nEqual != std::string_view::npos;
    // An npos here takes the whole line as the key; "k = a=b" gives "k" and, below, "a=b".
    result.name = TrimIniBlanks(text.substr(0, nEqual));
    if (result.bHasEquals) result.value = TrimIniBlanks(text.substr(nEqual + 1));
  }
  return result;
}

}  // namespace zentor
