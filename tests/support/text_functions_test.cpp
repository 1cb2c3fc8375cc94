// Tests of the free text functions: TrimLine, FindText, CompareText and
// TextLength, and the shared character tests and case folding.
#include <gtest/gtest.h>

#include <cstring>

#include "support/ascii.h"
#include "support/text_string.h"

namespace {

// Small tables and literals pin down the rules of the free text functions, with each table row run
// through the same few checks. Null is an accepted argument for all four text functions: TrimLine
// ignores it, FindText finds nothing, CompareText takes two nulls as equal and TextLength counts
// 0. Failure messages carry the input, since all rows of a table fail at the same place.
TEST(TrimLine, CutsAtTheLineBreakAndTrimsBlanksAndTabs) {
  struct Case {
    const char* pszLine;
    const char* pszExpected;
  };
  // The cut comes before the trimming: "  ab  \r\ncd" first becomes "  ab  " and then "ab".
  // Trimming first would leave the blanks that stand before the break. A vertical tab is not
  // trimmed, nor are the blanks in front of it.
  const Case cases[] = {
      {"  ab  \r\ncd", "ab"}, {" \t \t", ""},     {"", ""},         {"ab", "ab"},
      {"\tab cd\t", "ab cd"}, {"ab\ncd", "ab"},   {"ab\rcd", "ab"}, {"\r\nab", ""},
      {"  a b  \n", "a b"},   {"ab \v", "ab \v"},
  };
  for (const Case& c : cases) {
    // TrimLine edits in place, so the literal is copied into writable memory. A new case may have
    // at most 31 characters.
    char szBuffer[32];
    std::strcpy(szBuffer, c.pszLine);
    TrimLine(szBuffer);
    EXPECT_STREQ(szBuffer, c.pszExpected) << "[" << c.pszLine << "]";
  }
  TrimLine(nullptr);  // ignored
}

TEST(FindText, FindsTheFirstOccurrence) {
  struct Case {
    const char* pszText;
    const char* pszPattern;
    int nOffset;  // -1: null
  };
  // An empty pattern is found at the end of the text, not at its start, so "abc" gives offset 3.
  // In "aab" the pattern "ab" fails at offset 0 after one matching letter, and the search must go
  // on at offset 1, not 2.
  const Case cases[] = {
      {"abcabc", "bc", 1}, {"abcabc", "abc", 0}, {"abcabc", "cab", 2},
      {"abc", "abc", 0},   {"abc", "c", 2},      {"abc", "", 3},
      {"", "", 0},         {"abc", "abcd", -1},  {"", "a", -1},
      {"abc", "B", -1},    {"aab", "ab", 1},     {"abc", "bd", -1},
      {nullptr, "a", -1},  {"abc", nullptr, -1}, {nullptr, nullptr, -1},
  };
  for (const Case& c : cases) {
    const char* pszFound = FindText(c.pszText, c.pszPattern);
    if (c.nOffset < 0) {
      EXPECT_EQ(pszFound, nullptr)
          << (c.pszText ? c.pszText : "null") << " / " << (c.pszPattern ? c.pszPattern : "null");
    } else {
      EXPECT_EQ(pszFound, c.pszText + c.nOffset) << c.pszText << " / " << c.pszPattern;
    }
  }
}

TEST(FindText, WritableTextGivesAWritablePointer) {
  char szText[] = "key=value";
  char* pszFound = FindText(szText, "=");
  // The result points into szText itself, so the zero written through it shortens the caller's
  // text.
  ASSERT_EQ(pszFound, szText + 3);
  *pszFound = '\0';
  EXPECT_STREQ(szText, "key");
}

TEST(CompareText, ComparesWholeTextsOrTheFirstCountCharacters) {
  struct Case {
    const char* pszA;
    const char* pszB;
    int bCaseSensitive;
    int nCount;
    int nResult;
  };
  // The result is 1 for equal, unlike strcmp. A count of 0 or less compares whole texts. With
  // count 4, "abc" and "abcd" differ because the ending zero meets the d; with count 10, two texts
  // "ab" are equal because comparing stops at their common end.
  const Case cases[] = {
      {"abc", "ABD", 0, 2, 1},
      {"abc", "ABD", 0, 0, 0},
      {"abc", "ABC", 0, 0, 1},
      {"abc", "ABC", 1, 0, 0},
      {"abc", "abc", 1, -5, 1},
      {"abc", "abcd", 1, 0, 0},
      {"abcd", "abc", 1, 0, 0},
      {"abc", "abcd", 1, 3, 1},
      {"abc", "abcd", 1, 4, 0},
      {"ab", "ab", 1, 10, 1},
      {"", "", 1, 0, 1},
      {"", "a", 0, 0, 0},
      {nullptr, nullptr, 1, 0, 1},
      {nullptr, "a", 1, 0, 0},
      {"a", nullptr, 0, 0, 0},
      // Only a to z fold: the neighbours of the letter ranges and bytes above
      // 127 do not.
      {"az", "AZ", 0, 0, 1},
      {"`{", "@[", 0, 0, 0},
      {"\xE9", "\xC9", 0, 0, 0},
      {"\xE9", "\xE9", 0, 0, 1},
      {"A", "a", 1, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareText(c.pszA, c.pszB, c.bCaseSensitive, c.nCount), c.nResult)
        << (c.pszA ? c.pszA : "null") << " / " << (c.pszB ? c.pszB : "null") << " cs "
        << c.bCaseSensitive << " n " << c.nCount;
  }
}

TEST(TextLength, CountsCharactersBeforeTheZero) {
  EXPECT_EQ(TextLength(nullptr), 0);
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(TextLength("abc"), 3);
  EXPECT_EQ(TextLength("ab\0cd"), 2);
}

// Only the 26 ASCII letters fold, whatever the locale: the neighbours of the
// letter ranges and bytes above 127 stay as they are, since names, filters
// and settings must compare alike on every system.
TEST(Ascii, FoldsOnlyAsciiLettersAndTakesOnlyBlankAndTabAsBlanks) {
  struct Case {
    char c;
    char cLower;
    char cUpper;
    bool bBlank;
  };
  const Case cases[] = {
      {'A', 'a', 'A', false},          {'Z', 'z', 'Z', false},          {'a', 'a', 'A', false},
      {'z', 'z', 'Z', false},          {'@', '@', '@', false},          {'[', '[', '[', false},
      {'`', '`', '`', false},          {'{', '{', '{', false},          {'5', '5', '5', false},
      {'\xC4', '\xC4', '\xC4', false}, {'\xE4', '\xE4', '\xE4', false}, {' ', ' ', ' ', true},
      {'\t', '\t', '\t', true},        {'\v', '\v', '\v', false},       {'\r', '\r', '\r', false},
      {'\0', '\0', '\0', false},
  };
  for (const Case& c : cases) {
    // Shown as a number because the table holds control characters and bytes that may not print.
    EXPECT_EQ(zentor::AsciiToLower(c.c), c.cLower) << static_cast<int>(c.c);
    EXPECT_EQ(zentor::AsciiToUpper(c.c), c.cUpper) << static_cast<int>(c.c);
    EXPECT_EQ(zentor::IsBlankOrTab(c.c), c.bBlank) << static_cast<int>(c.c);
  }
}

}  // namespace
