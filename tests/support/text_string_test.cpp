// Tests of CTextString's construction, assignment and editing operations,
// including texts that lie inside the object's own buffer.
#include "support/text_string.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Each test gives a CTextString a starting text, runs one operation and compares the result and
// the text in m_pszData. The editing operations return 1 for success and 0 for refusal, except
// that ReplaceAll returns a count, Assign the object itself and Extract a new object. A refused
// call must leave the text as it was. The public flag m_bError is set by hand to show which
// operations it blocks, and a later table passes arguments that point into the object's own
// buffer.
TEST(TextStringConstruction, CopiesTheTextOrStartsEmpty) {
  struct Case {
    const char* pszText;
    const char* pszExpected;
  };
  const Case cases[] = {
      {nullptr, ""}, {"", ""}, {"abc", "abc"}, {"C:\\data\\x.txt", "C:\\data\\x.txt"}};
  for (const Case& c : cases) {
    CTextString s(c.pszText);
    EXPECT_STREQ(s.m_pszData, c.pszExpected);
    EXPECT_EQ(s.m_bError, 0);
    EXPECT_EQ(s.Length(), TextLength(c.pszExpected));
    if (c.pszText != nullptr) {
      EXPECT_NE(s.m_pszData, c.pszText) << "the text must be copied";
    }
  }
}

TEST(TextStringAssign, ReplacesOrEmptiesTheContent) {
  struct Case {
    const char* pszInitial;
    const char* pszText;
    const char* pszExpected;
    bool bSameBuffer;  // emptying and assigning the same text keep the buffer
  };
  const Case cases[] = {
      {"abc", nullptr, "", true},
      {"abc", "", "", true},
      {"abc", "abc", "abc", true},
      {"abc", "xy", "xy", false},
      {"", "longer text", "longer text", false},
      {"abc", "abcd", "abcd", false},
  };
  for (const Case& c : cases) {
    CTextString s(c.pszInitial);
    const char* pszBefore = s.m_pszData;
    CTextString& result = s.Assign(c.pszText);
    EXPECT_EQ(&result, &s);
    EXPECT_STREQ(s.m_pszData, c.pszExpected)
        << c.pszInitial << " <- " << (c.pszText ? c.pszText : "null");
    // Nothing is required of the pointer in the other cases, since an allocator may hand out a
    // freed address again.
    if (c.bSameBuffer) {
      EXPECT_EQ(s.m_pszData, pszBefore);
    }
  }
}

TEST(TextStringAssignLeft, TakesAtMostCountCharacters) {
  struct Case {
    const char* pszText;
    int nCount;
    int nResult;
    const char* pszExpected;
  };
  // A count beyond the end is cut to the length, and an empty text with a positive count empties
  // the object. A count of 0 or less is refused, so it cannot be used for emptying.
  const Case cases[] = {
      {"abcdef", 3, 1, "abc"},
      {"abcdef", 6, 1, "abcdef"},
      {"abcdef", 100, 1, "abcdef"},
      {"abcdef", 1, 1, "a"},
      {"", 4, 1, ""},
      {"abcdef", 0, 0, "old"},
      {"abcdef", -2, 0, "old"},
      {nullptr, 3, 0, "old"},
  };
  for (const Case& c : cases) {
    CTextString s("old");
    EXPECT_EQ(s.AssignLeft(c.pszText, c.nCount), c.nResult) << c.nCount;
    EXPECT_STREQ(s.m_pszData, c.pszExpected) << c.nCount;
  }
}

TEST(TextStringAppend, AddsTheTextAtTheEnd) {
  struct Case {
    const char* pszInitial;
    const char* pszText;
    int nResult;
    const char* pszExpected;
  };
  // Null is refused here, whereas Assign takes null as a request to empty the object. An empty
  // text succeeds and changes nothing.
  const Case cases[] = {
      {"abc", "def", 1, "abcdef"},
      {"", "def", 1, "def"},
      {"abc", "", 1, "abc"},
      {"abc", nullptr, 0, "abc"},
  };
  for (const Case& c : cases) {
    CTextString s(c.pszInitial);
    EXPECT_EQ(s.Append(c.pszText), c.nResult);
    EXPECT_STREQ(s.m_pszData, c.pszExpected);
  }
}

TEST(TextStringAppend, RefusesWhileTheErrorFlagIsSet) {
  CTextString s("abc");
  s.m_bError = 1;
  EXPECT_EQ(s.Append("def"), 0);
  EXPECT_STREQ(s.m_pszData, "abc");
  // Only Append reads the flag.
  EXPECT_EQ(s.AssignLeft("xyz", 2), 1);
  EXPECT_STREQ(s.m_pszData, "xy");
  // The successful AssignLeft did not clear the flag, so it is reset by hand before Append works
  // again.
  s.m_bError = 0;
  EXPECT_EQ(s.Append("!"), 1);
  EXPECT_STREQ(s.m_pszData, "xy!");
}

TEST(TextStringInsert, FillsWithBlanksInsideAndBeyondTheEnd) {
  struct Case {
    const char* pszInitial;
    int nPos;
    const char* pszText;
    // 0 takes the text's full length. A positive count fixes the width inserted inside the text: 2
    // takes xy from xyz, and 3 makes X into X and two blanks. Beyond the end it only limits the
    // text.
    int nCount;
    int nResult;
    const char* pszExpected;
  };
  // Position 3 of "abc" already counts as the end, where different rules apply. There trailing
  // blanks are dropped but tabs and leading blanks stay, and a text with nothing left adds no gap
  // either: two blanks at position 7 leave "abc". Inside the text blanks are kept, and a null text
  // with count 2 inserts two of them.
  const Case cases[] = {
      // Inside the text: count positions, blanks once the text runs out.
      {"abc", 1, "X", 3, 1, "aX  bc"},
      {"abc", 0, "xy", 0, 1, "xyabc"},
      {"abc", 1, "xyz", 2, 1, "axybc"},
      {"abc", 2, "  ", 0, 1, "ab  c"},
      {"abc", 1, "", 0, 1, "abc"},
      {"abc", 1, nullptr, 2, 1, "a  bc"},
      // At or beyond the end: gap of blanks, the text without trailing blanks.
      {"abc", 5, "xy  ", 0, 1, "abc  xy"},
      {"abc", 3, "d", 0, 1, "abcd"},
      {"abc", 5, "xyz", 2, 1, "abc  xy"},
      {"abc", 3, " x ", 0, 1, "abc x"},
      {"abc", 3, "x\t", 0, 1, "abcx\t"},
      {"", 2, "x", 0, 1, "  x"},
      {"abc", 3, "   ", 0, 1, "abc"},
      {"abc", 7, "  ", 2, 1, "abc"},
      {"abc", 4, "", 0, 1, "abc"},
      {"abc", 4, nullptr, 3, 1, "abc"},
      // Negative arguments are refused.
      {"abc", -1, "x", 0, 0, "abc"},
      {"abc", 1, "x", -1, 0, "abc"},
  };
  for (const Case& c : cases) {
    CTextString s(c.pszInitial);
    EXPECT_EQ(s.Insert(c.nPos, c.pszText, c.nCount), c.nResult) << c.pszExpected;
    EXPECT_STREQ(s.m_pszData, c.pszExpected) << c.nPos << " " << c.nCount;
  }
}

TEST(TextStringRemove, CutsOrClosesTheGap) {
  struct Case {
    int nPos;
    int nCount;
    int nResult;
    const char* pszExpected;
  };
  // A position at or past the end succeeds without a change, while negative arguments are refused.
  // In the last case 1 + 2147483647 does not fit an int, so the count has to be measured against
  // the 5 characters that remain, not added to the position.
  const Case cases[] = {
      {1, 2, 1, "adef"},    {3, 10, 1, "abc"},    {3, 3, 1, "abc"},        {0, 6, 1, ""},
      {5, 1, 1, "abcde"},   {0, 0, 1, "abcdef"},  {9, 2, 1, "abcdef"},     {6, 1, 1, "abcdef"},
      {-1, 1, 0, "abcdef"}, {2, -1, 0, "abcdef"}, {1, 2147483647, 1, "a"},
  };
  for (const Case& c : cases) {
    CTextString s("abcdef");
    EXPECT_EQ(s.Remove(c.nPos, c.nCount), c.nResult) << c.nPos << " " << c.nCount;
    EXPECT_STREQ(s.m_pszData, c.pszExpected) << c.nPos << " " << c.nCount;
  }
}

TEST(TextStringExtract, MovesThePartIntoANewObject) {
  struct Case {
    int nPos;
    int nCount;
    const char* pszPart;  // null: no object is returned
    const char* pszLeft;
  };
  // A negative count means everything up to the end, unlike in Remove, which refuses it. A count
  // of 0 or a position at or past the end gives an empty object; only the negative position gives
  // null.
  const Case cases[] = {
      {1, 2, "bc", "adef"},   {2, -1, "cdef", "ab"}, {2, 4, "cdef", "ab"},
      {2, 100, "cdef", "ab"}, {0, 6, "abcdef", ""},  {6, 2, "", "abcdef"},
      {9, -1, "", "abcdef"},  {3, 0, "", "abcdef"},  {-1, 2, nullptr, "abcdef"},
  };
  for (const Case& c : cases) {
    CTextString s("abcdef");
    // The caller owns the object that Extract returns, so the smart pointer deletes it.
    std::unique_ptr<CTextString> part(s.Extract(c.nPos, c.nCount));
    if (c.pszPart == nullptr) {
      EXPECT_EQ(part, nullptr);
    } else {
      ASSERT_NE(part, nullptr) << c.nPos << " " << c.nCount;
      EXPECT_STREQ(part->m_pszData, c.pszPart) << c.nPos << " " << c.nCount;
      EXPECT_EQ(part->m_bError, 0);
    }
    EXPECT_STREQ(s.m_pszData, c.pszLeft) << c.nPos << " " << c.nCount;
  }
}

TEST(TextStringReplaceAll, ReplacesEveryOccurrenceOnce) {
  struct Case {
    const char* pszInitial;
    const char* pszFind;
    const char* pszReplacement;
    int nResult;
    const char* pszExpected;
  };
  // The search goes on behind each replaced part: in "aaa" the pattern "aa" matches at 0, the
  // single a left over cannot match, and "ba" results with count 1. If replacements were searched
  // too, turning a into aa would never end. A null replacement deletes the matches, and an empty
  // or null pattern finds nothing.
  const Case cases[] = {
      {"Stop requested. a.txt: Stop requested.", "Stop requested", "File skipped", 2,
       "File skipped. a.txt: File skipped."},
      {"aXbXc", "X", "Y", 2, "aYbYc"},
      {"a--b--", "--", "+", 2, "a+b+"},
      {"a-b-", "-", "<=>", 2, "a<=>b<=>"},
      // The replacement is never searched again.
      {"aa", "a", "aa", 2, "aaaa"},
      {"abab", "ab", "b", 2, "bb"},
      {"aaa", "aa", "b", 1, "ba"},
      {"a b c", " ", "", 2, "abc"},
      {"a b c", " ", nullptr, 2, "abc"},
      // A replacement at the very end keeps its trailing blanks.
      {"ax", "x", "y  ", 1, "ay  "},
      {"abc", "x", "y", 0, "abc"},
      {"abc", "abcd", "y", 0, "abc"},
      {"abc", "", "y", 0, "abc"},
      {"abc", nullptr, "y", 0, "abc"},
      {"", "a", "y", 0, ""},
  };
  for (const Case& c : cases) {
    CTextString s(c.pszInitial);
    EXPECT_EQ(s.ReplaceAll(c.pszFind, c.pszReplacement), c.nResult) << c.pszInitial;
    EXPECT_STREQ(s.m_pszData, c.pszExpected) << c.pszInitial;
  }
}

TEST(TextStringReplaceAll, StopsAfter32767Replacements) {
  // More matches than the limit allows: 32767 are replaced, each adding one character, and the
  // last 7233 letters stay, which makes 72767 characters in all.
  const std::string strInitial(40000, 'a');
  CTextString s(strInitial.c_str());
  EXPECT_EQ(s.ReplaceAll("a", "bc"), 32767);
  const std::string strExpected = [] {
    std::string strText;
    for (int i = 0; i < 32767; ++i) strText += "bc";
    return strText + std::string(40000 - 32767, 'a');
  }();
  EXPECT_EQ(std::string(s.m_pszData), strExpected);
}

TEST(TextStringReplaceAfterLast, ReplacesWhatFollowsTheLastMarker) {
  struct Case {
    const char* pszInitial;
    const char* pszMarker;
    const char* pszAddition;
    int nResult;
    const char* pszExpected;
  };
  // The marker stays, the text after it is cut and the addition takes its place. A missing marker
  // is appended first, so "Window size" becomes "Window size :32"; an empty or null marker means
  // plain appending. In "aaa" the last "aa" starts at 1 and nothing follows it, hence "aaax"; the
  // match at 0 would give "aax". An empty addition only cuts, while a null one is refused before
  // anything is cut.
  const Case cases[] = {
      {"Window size :16", " :", "32", 1, "Window size :32"},
      {"a :1 :2", " :", "x", 1, "a :1 :x"},
      {"Window size :", " :", "32", 1, "Window size :32"},
      {"Window size", " :", "32", 1, "Window size :32"},
      {":", " :", "x", 1, ": :x"},
      {"", " :", "x", 1, " :x"},
      // The last occurrence may overlap an earlier one.
      {"aaa", "aa", "x", 1, "aaax"},
      {"abc", "", "x", 1, "abcx"},
      {"abc", nullptr, "x", 1, "abcx"},
      {"a :1", " :", "", 1, "a :"},
      {"a :1", " :", nullptr, 0, "a :1"},
  };
  for (const Case& c : cases) {
    CTextString s(c.pszInitial);
    EXPECT_EQ(s.ReplaceAfterLast(c.pszMarker, c.pszAddition), c.nResult) << c.pszInitial;
    EXPECT_STREQ(s.m_pszData, c.pszExpected) << c.pszInitial;
  }
}

TEST(TextStringReplaceAfterLast, RefusesWhileTheErrorFlagIsSet) {
  CTextString s("a :1");
  // The marker is present and the addition valid, so only the flag can cause the refusal. The old
  // value after the marker must survive it.
  s.m_bError = 1;
  EXPECT_EQ(s.ReplaceAfterLast(" :", "2"), 0);
  EXPECT_STREQ(s.m_pszData, "a :1");
}

// Every operation that takes a text must work when that text lies inside the
// object's own buffer, which it may replace.
TEST(TextStringOwnBuffer, TextsInsideTheOwnBufferStayValid) {
  using zentor::PathForm;
  struct Case {
    const char* pszName;
    const char* pszInitial;
    // Takes the object as an argument because m_pszData can only be read once the loop below has
    // built it.
    std::function<int(CTextString&)> operation;
    int nResult;
    const char* pszExpected;
  };
  // The expected texts show that arguments are read as they were before the edit. ReplaceAll looks
  // for "bc" and puts in "abc", giving "a" + "abc". ReplaceAfterLast has the marker ":c" and adds
  // the whole old text behind it. Appending a text to itself must fix its length first, since the
  // copy overwrites the zero that ends the source.
  const Case cases[] = {
      {"AssignLeft", "abcdefg", [](CTextString& s) { return s.AssignLeft(s.m_pszData + 2, 3); }, 1,
       "cde"},
      {"AssignLeft whole", "abc", [](CTextString& s) { return s.AssignLeft(s.m_pszData, 9); }, 1,
       "abc"},
      {"Assign", "abc",
       [](CTextString& s) { return s.Assign(s.m_pszData + 1).m_pszData[0] == 'b' ? 1 : 0; }, 1,
       "bc"},
      {"Append", "ab", [](CTextString& s) { return s.Append(s.m_pszData); }, 1, "abab"},
      {"Insert inside", "abc", [](CTextString& s) { return s.Insert(1, s.m_pszData, 0); }, 1,
       "aabcbc"},
      {"Insert beyond", "abc", [](CTextString& s) { return s.Insert(5, s.m_pszData, 0); }, 1,
       "abc  abc"},
      {"ReplaceAll", "abc",
       [](CTextString& s) { return s.ReplaceAll(s.m_pszData + 1, s.m_pszData); }, 1, "aabc"},
      {"ReplaceAfterLast", "a:b:c",
       [](CTextString& s) { return s.ReplaceAfterLast(s.m_pszData + 3, s.m_pszData); }, 1,
       "a:b:ca:b:c"},
      {"JoinPath", "/tmp/x.txt",
       [](CTextString& s) { return s.JoinPath(s.m_pszData, s.m_pszData + 5, PathForm::Posix); }, 1,
       "/tmp/x.txt/x.txt"},
      {"JoinPath name only", "x.txt",
       [](CTextString& s) { return s.JoinPath("", s.m_pszData + 1, PathForm::Posix); }, 1, ".txt"},
      {"AssignPathPart directory", "/data/x.txt",
       [](CTextString& s) { return s.AssignPathPart(s.m_pszData, 1, 0, 0, PathForm::Posix); }, 1,
       "/data/"},
      {"AssignPathPart extension", "C:\\d\\x.txt",
       [](CTextString& s) { return s.AssignPathPart(s.m_pszData, 0, 0, 1, PathForm::Windows); }, 1,
       ".txt"},
  };
  for (const Case& c : cases) {
    CTextString s(c.pszInitial);
    EXPECT_EQ(c.operation(s), c.nResult) << c.pszName;
    EXPECT_STREQ(s.m_pszData, c.pszExpected) << c.pszName;
  }
}

TEST(TextStringReaders, ReportTheCurrentText) {
  CTextString s("abc");
  // Text hands out the buffer itself, not a copy, so a pointer kept from it goes stale once an
  // operation replaces the buffer.
  EXPECT_EQ(s.Text(), s.m_pszData);
  EXPECT_EQ(s.Length(), 3);
  EXPECT_FALSE(s.IsEmpty());
  s.Assign(nullptr);
  EXPECT_EQ(s.Length(), 0);
  EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
