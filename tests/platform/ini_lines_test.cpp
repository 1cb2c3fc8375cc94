// The INI line reader that the profile, the desktop entries and the MIME
// lists share: each kind of line, trimming (a CR left at the end too), the
// comment marks the caller names, and group names cut at their ']'.
#include "platform/ini_lines.h"

#include <gtest/gtest.h>

namespace {

using zentor::IniLine;
using zentor::IniLineKind;

TEST(IniLinesTest, EachLineIsReadAsItsKindWithItsPartsTrimmed) {
  struct Case {
    const char* pszLine;
    const char* pszCommentMarks;
    IniLineKind kind;
    const char* pszText;
    const char* pszName;
    const char* pszValue;
    bool bHasEquals;
  };
  const Case kCases[] = {
      {"", ";#", IniLineKind::kBlank, "", "", "", false},
      {" \t \r", ";#", IniLineKind::kBlank, "", "", "", false},
      {"  ; note", ";#", IniLineKind::kComment, "; note", "", "", false},
      {"# note", ";#", IniLineKind::kComment, "# note", "", "", false},
      // The desktop files' comments begin with '#' alone.
      {";key=1", "#", IniLineKind::kEntry, ";key=1", ";key", "1", true},
      {"[ Settings ]", ";#", IniLineKind::kGroup, "[ Settings ]", "Settings", "", false},
      {"[Desktop Entry] x", "#", IniLineKind::kGroup, "[Desktop Entry] x", "Desktop Entry", "",
       false},
      {"[open", ";#", IniLineKind::kGroup, "[open", "open", "", false},
      {" Key \t=\t a = b \r", ";#", IniLineKind::kEntry, "Key \t=\t a = b", "Key", "a = b", true},
      {"Key=", ";#", IniLineKind::kEntry, "Key=", "Key", "", true},
      {"=value", ";#", IniLineKind::kEntry, "=value", "", "value", true},
      {"no equals here ", ";#", IniLineKind::kEntry, "no equals here", "no equals here", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszLine);
    const IniLine line = zentor::ReadIniLine(c.pszLine, c.pszCommentMarks);
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_EQ(line.text, c.pszText);
    EXPECT_EQ(line.name, c.pszName);
    EXPECT_EQ(line.value, c.pszValue);
    EXPECT_EQ(line.bHasEquals, c.bHasEquals);
  }
}

TEST(IniLinesTest, TrimDropsBlanksAndTabsAndCarriageReturnsOnlyAtTheEnd) {
  EXPECT_EQ(zentor::TrimIniBlanks(" \t a b \t\r"), "a b");
  EXPECT_EQ(zentor::TrimIniBlanks("\ra\r"), "\ra") << "a CR at the start is kept";
  EXPECT_EQ(zentor::TrimIniBlanks("x\r \r"), "x");
  EXPECT_EQ(zentor::TrimIniBlanks(" \t"), "");
}

}  // namespace
