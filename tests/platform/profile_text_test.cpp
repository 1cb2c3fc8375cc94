// Editing the text of a profile file: untouched lines stay byte for byte, new
// lines follow the file's line ends, keys land at the end of their section.
#include "platform/profile_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zentor::EditProfileText;
using zentor::FindProfileValue;

// Whole texts are compared, so blank lines and the kind of line end count too. An edit returns the
// new text and has no error result: where there is nothing to do, as with a null section, the text
// comes back as it was.
TEST(EditProfileTextTest, EditsAsTheTable) {
  struct Case {
    const char* pszWhat;
    const char* pszText;
    const char* pszSection;
    const char* pszKey;
    const char* pszValue;
    const char* pszExpected;
  };
  // Removing [S] from between [A] and [B] takes one of the two blank lines around it along, so the
  // neighbours stay one blank line apart. A rewritten line loses its blanks but keeps the key as
  // the file spells it: "  KEY = old " becomes "KEY=new".
  const Case kCases[] = {
      {"fresh text", "", "S", "k", "v", "[S]\nk=v\n"},
      {"new section after others, one blank line between", "[A]\na=1\n", "S", "k", "v",
       "[A]\na=1\n\n[S]\nk=v\n"},
      {"last line without a line end", "[A]\na=1", "S", "k", "v", "[A]\na=1\n\n[S]\nk=v\n"},
      {"CR LF file gets CR LF lines", "[S]\r\na=1\r\n", "S", "k", "v", "[S]\r\na=1\r\nk=v\r\n"},
      {"new key before the blank lines that end its section", "[S]\na=1\n\n[T]\nb=2\n", "S", "k",
       "v", "[S]\na=1\nk=v\n\n[T]\nb=2\n"},
      {"new key in an empty section", "[S]\n[T]\n", "S", "k", "v", "[S]\nk=v\n[T]\n"},
      {"new key after a header without a line end", "[S]", "S", "k", "v", "[S]\nk=v\n"},
      {"existing key keeps its spelling and place", "; note\n[S]\n  KEY = old \nz=1\n", "s", "key",
       "new", "; note\n[S]\nKEY=new\nz=1\n"},
      {"only the first section of a name", "[S]\nk=1\n[S]\nk=2\n", "S", "k", "3",
       "[S]\nk=3\n[S]\nk=2\n"},
      {"comment is not a key", "[S]\n;k=1\n", "S", "k", "2", "[S]\n;k=1\nk=2\n"},
      {"null value removes the key", "[S]\na=1\nk=2\nb=3\n", "S", "k", nullptr, "[S]\na=1\nb=3\n"},
      {"null value of a missing key changes nothing", "[S]\na=1\n", "S", "k", nullptr,
       "[S]\na=1\n"},
      {"null key removes the section", "[A]\na=1\n\n[S]\nk=2\n\n[B]\nb=3\n", "S", nullptr, nullptr,
       "[A]\na=1\n\n[B]\nb=3\n"},
      {"null key of a missing section changes nothing", "[A]\na=1\n", "S", nullptr, nullptr,
       "[A]\na=1\n"},
      {"null section changes nothing", "[A]\na=1\n", nullptr, "a", "2", "[A]\na=1\n"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(EditProfileText(c.pszText, c.pszSection, c.pszKey, c.pszValue), c.pszExpected)
        << c.pszWhat;
  }
}

TEST(FindProfileValueTest, FindsOnlyKeysOfTheSection) {
  // The key k occurs in both sections, in B once as a comment and once without a value, and one
  // key stands above the first header.
  const char* pszText = "top=0\n[A]\nk=1\n[B]\n# k=2\nk\nother=3\n";
  // A failed search must leave this text alone.
  std::string strValue = "unchanged";
  EXPECT_FALSE(FindProfileValue(pszText, "", "top", strValue)) << "lines before any section";
  EXPECT_FALSE(FindProfileValue(pszText, "C", "k", strValue));
  EXPECT_FALSE(FindProfileValue(pszText, "A", "other", strValue));
  EXPECT_EQ(strValue, "unchanged");
  // True with an empty text tells a key without a value from a missing one.
  ASSERT_TRUE(FindProfileValue(pszText, "b", "K", strValue));
  EXPECT_EQ(strValue, "") << "a key line without '=' has an empty value";
  ASSERT_TRUE(FindProfileValue(pszText, "A", "k", strValue));
  EXPECT_EQ(strValue, "1");
}

}  // namespace
