// Tests of CTextString's path operations, JoinPath and AssignPathPart, in the
// Windows form and the POSIX form.
#include <gtest/gtest.h>

#include <string>

#include "support/text_string.h"

namespace {

using zentor::PathForm;

// Checks how paths are joined and split, in both forms on any system, because the form is an
// argument. Joining uses a plain table and one test of the default form. Splitting runs one
// parameterised test for each row of kPathCases, trying the six accepted combinations of
// directory, name and extension flags on a fresh object each time. A part that does not exist, a
// refused combination and a null path must all return 0 and leave the starting text in place.
const char* FormName(PathForm form) {
  return form == PathForm::Windows ? "windows" : "posix";
}

TEST(TextStringJoinPath, PutsOneSeparatorBetweenTrimmedDirectoryAndName) {
  struct Case {
    PathForm form;
    const char* pszDirectory;
    const char* pszName;
    const char* pszExpected;
  };
  // The directory is treated as a line: it is cut at the first line break and then trimmed, so "
  // \r\nC:\\data" comes down to nothing and only the name remains, without a separator. The name
  // is taken as it is, blanks included. Only the form's own separator counts as already present,
  // so a Windows directory ending in a slash still gets a backslash. An empty name leaves the
  // directory with its separator.
  const Case cases[] = {
      {PathForm::Windows, R"(C:\data)", "x.txt", R"(C:\data\x.txt)"},
      {PathForm::Windows, R"(C:\data\)", "x.txt", R"(C:\data\x.txt)"},
      {PathForm::Windows, "   ", "x.txt", "x.txt"},
      {PathForm::Windows, "", "x.txt", "x.txt"},
      {PathForm::Windows, nullptr, "x.txt", "x.txt"},
      {PathForm::Windows, "C:\\data  \r\n", "x.txt", R"(C:\data\x.txt)"},
      {PathForm::Windows, "C:\\data\r\nignored", "x.txt", R"(C:\data\x.txt)"},
      {PathForm::Windows, "\t C:\\data\t", "x.txt", R"(C:\data\x.txt)"},
      {PathForm::Windows, " \r\nC:\\data", "x.txt", "x.txt"},
      {PathForm::Windows, R"(C:\data)", " x.txt ", R"(C:\data\ x.txt )"},
      {PathForm::Windows, "C:\\data/", "x.txt", R"(C:\data/\x.txt)"},
      {PathForm::Windows, R"(C:\data)", "", R"(C:\data\)"},
      {PathForm::Windows, R"(C:\data)", nullptr, R"(C:\data\)"},
      {PathForm::Windows, nullptr, nullptr, ""},
      {PathForm::Posix, "/data", "x.txt", "/data/x.txt"},
      {PathForm::Posix, "/data/", "x.txt", "/data/x.txt"},
      {PathForm::Posix, "/", "x.txt", "/x.txt"},
      {PathForm::Posix, " \t ", "x.txt", "x.txt"},
      {PathForm::Posix, nullptr, "x.txt", "x.txt"},
      {PathForm::Posix, "/data \r\n", "x.txt", "/data/x.txt"},
      {PathForm::Posix, R"(C:\data)", "x.txt", R"(C:\data/x.txt)"},
      {PathForm::Posix, "/data", "", "/data/"},
  };
  for (const Case& c : cases) {
    // The old text must vanish even when both arguments are null: that call still returns 1 and
    // empties the object.
    CTextString s("old");
    EXPECT_EQ(s.JoinPath(c.pszDirectory, c.pszName, c.form), 1);
    EXPECT_STREQ(s.m_pszData, c.pszExpected)
        << FormName(c.form) << " [" << (c.pszDirectory ? c.pszDirectory : "null") << "]";
  }
}

TEST(TextStringJoinPath, UsesTheNativeFormByDefault) {
  CTextString s;
  EXPECT_EQ(s.JoinPath("dir", "name"), 1);
  // Built from the native form's own separator, so the expectation holds on either kind of system.
  const std::string strExpected =
      std::string("dir") + zentor::PathSeparator(zentor::kNativePathForm) + "name";
  EXPECT_EQ(std::string(s.m_pszData), strExpected);
}

// The six parts of one path; null where the part gives 0 and leaves the
// object unchanged.
struct PathCase {
  PathForm form;
  const char* pszPath;
  // The digits are the directory, name and extension flags. The directory runs up to and including
  // the last separator; in the Windows form a drive colon ends it too, so C:file.txt gives C:
  // there and an empty directory in the POSIX form. An empty directory is a success with result 1,
  // unlike null.
  const char* pszDirectory;  // 1 0 0
  // What follows the directory; null when the path ends in a separator. The other form's separator
  // is an ordinary character, so dir/file.txt is a single name in the Windows form.
  const char* pszName;       // 0 1 1
  // Starts at the last dot of the name and includes it: report.old.txt gives .txt. A dot that
  // begins the name starts no extension, so .profile has none, and dots in directory names do not
  // count.
  const char* pszExtension;  // 0 0 1
  // Without a directory, leading blanks stay here although the name alone drops them: "  file.txt"
  // is kept whole but has the name file.txt.
  const char* pszWhole;      // 1 1 1
  // A path that ends in a separator comes back complete, although its bare name is null.
  const char* pszWholeBare;  // 1 1 0
  const char* pszNameBare;   // 0 1 0
};

// The rows also fix where a path ends. If it holds a dot, it stops at the first blank or tab after
// the last dot, even when that dot is in a directory name: C:\my.dir\my file gives the name my,
// and a.tar gz gives a.tar. Without a dot the blank belongs to the name, so C:\mydir\my file keeps
// my file.
const PathCase kPathCases[] = {
    {PathForm::Windows, R"(C:\data\report.old.txt)", R"(C:\data\)", "report.old.txt", ".txt",
     R"(C:\data\report.old.txt)", R"(C:\data\report.old)", "report.old"},
    {PathForm::Windows, "  C:\\data\\file.txt   ", R"(C:\data\)", "file.txt", ".txt",
     R"(C:\data\file.txt)", R"(C:\data\file)", "file"},
    {PathForm::Windows, R"(C:\my.dir\file)", R"(C:\my.dir\)", "file", nullptr, R"(C:\my.dir\file)",
     R"(C:\my.dir\file)", "file"},
    {PathForm::Windows, R"(C:\mydir\my file)", R"(C:\mydir\)", "my file", nullptr,
     R"(C:\mydir\my file)", R"(C:\mydir\my file)", "my file"},
    {PathForm::Windows, R"(C:\my.dir\my file)", R"(C:\my.dir\)", "my", nullptr, R"(C:\my.dir\my)",
     R"(C:\my.dir\my)", "my"},
    {PathForm::Windows, R"(C:\dir\a.tar gz)", R"(C:\dir\)", "a.tar", ".tar", R"(C:\dir\a.tar)",
     R"(C:\dir\a)", "a"},
    {PathForm::Windows, "C:\\dir\\a.txt\tnote", R"(C:\dir\)", "a.txt", ".txt", R"(C:\dir\a.txt)",
     R"(C:\dir\a)", "a"},
    {PathForm::Windows, "file.txt", "", "file.txt", ".txt", "file.txt", "file", "file"},
    {PathForm::Windows, "  file.txt", "", "file.txt", ".txt", "  file.txt", "  file", "file"},
    {PathForm::Windows, R"(C:\data\)", R"(C:\data\)", nullptr, nullptr, R"(C:\data\)",
     R"(C:\data\)", nullptr},
    {PathForm::Windows, ".profile", "", ".profile", nullptr, ".profile", ".profile", ".profile"},
    {PathForm::Windows, R"(C:\data\.profile)", R"(C:\data\)", ".profile", nullptr,
     R"(C:\data\.profile)", R"(C:\data\.profile)", ".profile"},
    {PathForm::Windows, "C:file.txt", "C:", "file.txt", ".txt", "C:file.txt", "C:file", "file"},
    {PathForm::Windows, R"(my.dir\file)", R"(my.dir\)", "file", nullptr, R"(my.dir\file)",
     R"(my.dir\file)", "file"},
    {PathForm::Windows, R"(\\server\share\doc.rtf)", R"(\\server\share\)", "doc.rtf", ".rtf",
     R"(\\server\share\doc.rtf)", R"(\\server\share\doc)", "doc"},
    {PathForm::Windows, "dir/file.txt", "", "dir/file.txt", ".txt", "dir/file.txt", "dir/file",
     "dir/file"},
    {PathForm::Windows, "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {PathForm::Windows, " \t ", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},

    {PathForm::Posix, "/data/report.old.txt", "/data/", "report.old.txt", ".txt",
     "/data/report.old.txt", "/data/report.old", "report.old"},
    {PathForm::Posix, "  /data/file.txt   ", "/data/", "file.txt", ".txt", "/data/file.txt",
     "/data/file", "file"},
    {PathForm::Posix, "/my.dir/file", "/my.dir/", "file", nullptr, "/my.dir/file", "/my.dir/file",
     "file"},
    {PathForm::Posix, "/mydir/my file", "/mydir/", "my file", nullptr, "/mydir/my file",
     "/mydir/my file", "my file"},
    {PathForm::Posix, "/my.dir/my file", "/my.dir/", "my", nullptr, "/my.dir/my", "/my.dir/my",
     "my"},
    {PathForm::Posix, "/dir/a.tar gz", "/dir/", "a.tar", ".tar", "/dir/a.tar", "/dir/a", "a"},
    {PathForm::Posix, "file.txt", "", "file.txt", ".txt", "file.txt", "file", "file"},
    {PathForm::Posix, "/data/", "/data/", nullptr, nullptr, "/data/", "/data/", nullptr},
    {PathForm::Posix, "/", "/", nullptr, nullptr, "/", "/", nullptr},
    {PathForm::Posix, ".profile", "", ".profile", nullptr, ".profile", ".profile", ".profile"},
    {PathForm::Posix, "~/.bashrc", "~/", ".bashrc", nullptr, "~/.bashrc", "~/.bashrc", ".bashrc"},
    {PathForm::Posix, "/a/b.c/d.e", "/a/b.c/", "d.e", ".e", "/a/b.c/d.e", "/a/b.c/d", "d"},
    {PathForm::Posix, "C:file.txt", "", "C:file.txt", ".txt", "C:file.txt", "C:file", "C:file"},
    {PathForm::Posix, R"(dir\file.txt)", "", R"(dir\file.txt)", ".txt", R"(dir\file.txt)",
     R"(dir\file)", R"(dir\file)"},
    {PathForm::Posix, "my.dir/file", "my.dir/", "file", nullptr, "my.dir/file", "my.dir/file",
     "file"},
    {PathForm::Posix, "", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {PathForm::Posix, "\t\t", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Has no members of its own; TEST_P needs a class derived from TestWithParam so that GetParam can
// supply the current row.
class AssignPathPartTest : public testing::TestWithParam<PathCase> {};

TEST_P(AssignPathPartTest, GivesEachPartOrLeavesTheObjectUnchanged) {
  const PathCase& c = GetParam();
  struct Selection {
    int bDirectory, bName, bExtension;
    const char* pszExpected;
  };
  const Selection selections[] = {
      {1, 0, 0, c.pszDirectory}, {0, 1, 1, c.pszName},      {0, 0, 1, c.pszExtension},
      {1, 1, 1, c.pszWhole},     {1, 1, 0, c.pszWholeBare}, {0, 1, 0, c.pszNameBare},
  };
  for (const Selection& sel : selections) {
    CTextString s("unchanged");
    const int nResult =
        s.AssignPathPart(c.pszPath, sel.bDirectory, sel.bName, sel.bExtension, c.form);
    // A null field stands for two expectations: the result 0 and the starting text still in place.
    const char* pszExpected = sel.pszExpected != nullptr ? sel.pszExpected : "unchanged";
    EXPECT_EQ(nResult, sel.pszExpected != nullptr ? 1 : 0)
        << FormName(c.form) << " [" << c.pszPath << "] " << sel.bDirectory << sel.bName
        << sel.bExtension;
    EXPECT_STREQ(s.m_pszData, pszExpected) << FormName(c.form) << " [" << c.pszPath << "] "
                                           << sel.bDirectory << sel.bName << sel.bExtension;
  }
}

// Each row becomes a test of its own, so a row added to the table is run without further code.
INSTANTIATE_TEST_SUITE_P(Paths, AssignPathPartTest, testing::ValuesIn(kPathCases));

TEST(TextStringAssignPathPart, RefusesOtherFlagCombinationsAndNullPaths) {
  struct Flags {
    int bDirectory, bName, bExtension;
  };
  // No flag at all, and directory with extension but no name, select nothing that can be built.
  // The other rows show that a flag must be exactly 0 or 1: {0, 2, 1} would be the accepted 0 1 1
  // if any nonzero value counted as set.
  const Flags refused[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {0, 1, -1}, {1, 1, 2}, {0, 2, 1}};
  for (PathForm form : {PathForm::Windows, PathForm::Posix}) {
    // The path has a directory, a name and an extension, so a result of 0 can only come from the
    // flags.
    const char* pszPath = form == PathForm::Windows ? R"(C:\data\x.txt)" : "/data/x.txt";
    for (const Flags& f : refused) {
      CTextString s("unchanged");
      EXPECT_EQ(s.AssignPathPart(pszPath, f.bDirectory, f.bName, f.bExtension, form), 0)
          << FormName(form) << " " << f.bDirectory << f.bName << f.bExtension;
      EXPECT_STREQ(s.m_pszData, "unchanged");
    }
    CTextString s("unchanged");
    EXPECT_EQ(s.AssignPathPart(nullptr, 1, 0, 0, form), 0);
    EXPECT_STREQ(s.m_pszData, "unchanged");
  }
}

}  // namespace
