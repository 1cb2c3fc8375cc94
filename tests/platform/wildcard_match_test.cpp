// Windows-style wildcard matching of names, as a table of cases.
#include "platform/wildcard_match.h"

#include <gtest/gtest.h>

namespace {

struct WildcardCase {
  const char* pszName;
  const char* pszPattern;
  bool bMatch;
};

const WildcardCase kCases[] = {
    // Plain names, compared without regard to ASCII case.
    {"abc", "abc", true},
    {"ABC", "abc", true},
    {"abc", "ABD", false},
    {"abc", "ab", false},
    {"ab", "abc", false},
    {"\xC4rger", "\xE4rger", false},  // only ASCII letters are folded
    // Star: any run of characters, the empty run included.
    {"a.txt", "*.txt", true},
    {"A.TXT", "*.txt", true},
    {".txt", "*.txt", true},
    {"a.txtx", "*.txt", false},
    {"a.tx", "*.txt", false},
    {"x.tar.gz", "*.gz", true},
    {"x.tar.gz", "*.tar", false},
    {"abc", "a*c", true},
    {"ac", "a*c", true},
    {"abcbc", "a*bc", true},  // the star has to give back what it took
    {"abcbd", "a*bc", false},
    {"aXbXc", "a*b*c", true},
    {"ab", "a*b*c", false},
    {"ba", "**a", true},
    {"anything", "*", true},
    {".", "*", true},
    // Question mark: exactly one character.
    {"abc", "a?c", true},
    {"ac", "a?c", false},
    {"abbc", "a?c", false},
    {"file1.txt", "file?.txt", true},
    {"file.txt", "file?.txt", false},
    {"ab", "??", true},
    {"a", "??", false},
    // A pattern ending in ".*" also takes a name with nothing where the dot is.
    {"README", "*.*", true},
    {"a.b", "*.*", true},
    {".", "*.*", true},
    {"..", "*.*", true},
    {"a", "a.*", true},
    {"a.b", "a.*", true},
    {"ab", "a.*", false},
    {"a.", "a.*", true},
    {"a", "a*.*", true},
};

TEST(MatchWildcardTest, MatchesTheTable) {
  for (const WildcardCase& c : kCases) {
    EXPECT_EQ(zentor::MatchWildcard(c.pszName, c.pszPattern), c.bMatch)
        << "name \"" << c.pszName << "\" pattern \"" << c.pszPattern << "\"";
  }
}

TEST(MatchWildcardTest, NullMatchesNothing) {
  EXPECT_FALSE(zentor::MatchWildcard(nullptr, "*"));
  EXPECT_FALSE(zentor::MatchWildcard("a", nullptr));
}

TEST(MatchWildcardTest, EmptyPatternMatchesNoName) {
  EXPECT_FALSE(zentor::MatchWildcard("a", ""));
}

}  // namespace
