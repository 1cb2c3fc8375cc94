// Tests of opening a document with its registered program: the composition of
// the Windows command line and of the desktop-entry argument vector, both on
// every host. The whole operation, against a registration that the test
// writes, is tested per system in posix/ and win32/.
#include "batch/open_document.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/registered_command.h"

using namespace zentor;  // the engine and batch names under test

namespace {

// ---- The Windows command line ----

struct WindowsCase {
  const char* pszName;
  const char* pszCommand;
  const char* pszPath;
  const char* pszSystemFolder;
  // The whole expected line, quotes included. The path is always put in quotes of its own, even
  // where the command already has quotes around the placeholder.
  const char* pszExpected;
};

const char kSystem32[] = "C:\\Windows\\system32";
const char kDoc[] = "C:\\Temp\\report.txt";

const WindowsCase kWindowsCases[] = {
    {"placeholder replaced by the quoted path", "app.exe %1", kDoc, kSystem32,
     "app.exe \"C:\\Temp\\report.txt\""},
    {"quoted placeholder gives two pairs of quotes", "app.exe \"%1\"", kDoc, kSystem32,
     "app.exe \"\"C:\\Temp\\report.txt\"\""},
    {"without placeholder a blank and the quoted path are appended", "app.exe", kDoc, kSystem32,
     "app.exe \"C:\\Temp\\report.txt\""},
    {"empty command", "", kDoc, kSystem32, " \"C:\\Temp\\report.txt\""},
    {"only the first placeholder", "app.exe %1 /x %1", kDoc, kSystem32,
     "app.exe \"C:\\Temp\\report.txt\" /x %1"},
    {"placeholder at the start", "%1 /x", kDoc, kSystem32, "\"C:\\Temp\\report.txt\" /x"},
    {"no other placeholder is recognised", "app.exe %L %*", kDoc, kSystem32,
     "app.exe %L %* \"C:\\Temp\\report.txt\""},
    {"a placeholder inside the path is not expanded", "app.exe %1", "C:\\%1\\r.txt", kSystem32,
     "app.exe \"C:\\%1\\r.txt\""},
    {"system folder variable with its backslash", "%SystemRoot%\\system32\\app.exe %1", kDoc,
     kSystem32, "C:\\Windows\\system32\\app.exe \"C:\\Temp\\report.txt\""},
    {"variable at the very end loses only its 12 characters", "%1 %SystemRoot%", kDoc, kSystem32,
     "\"C:\\Temp\\report.txt\" C:\\Windows\\"},
    {"the character after the variable goes whatever it is", "%1 %SystemRoot%x.exe", kDoc,
     kSystem32, "\"C:\\Temp\\report.txt\" C:\\Windows\\.exe"},
    {"expansion after the path: the blank before an appended path goes", "app %SystemRoot%", kDoc,
     kSystem32, "app C:\\Windows\\\"C:\\Temp\\report.txt\""},
    {"only the first variable", "%SystemRoot%\\a.exe %SystemRoot%\\b %1", kDoc, kSystem32,
     "C:\\Windows\\a.exe %SystemRoot%\\b \"C:\\Temp\\report.txt\""},
    {"the variable is case-sensitive", "%systemroot%\\a.exe %1", kDoc, kSystem32,
     "%systemroot%\\a.exe \"C:\\Temp\\report.txt\""},
    {"a final backslash of the system folder is no cut", "%SystemRoot%\\a.exe %1", kDoc,
     "C:\\Windows\\system32\\", "C:\\Windows\\a.exe \"C:\\Temp\\report.txt\""},
    {"a system folder without backslash stays whole", "%SystemRoot%\\a.exe %1", kDoc,
     "X:", "X:\\a.exe \"C:\\Temp\\report.txt\""},
    {"a system folder whose only backslash is the last stays whole", "%SystemRoot%\\a.exe %1", kDoc,
     "C:\\", "C:\\\\a.exe \"C:\\Temp\\report.txt\""},
    {"a deeper system folder is cut at its last backslash", "%SystemRoot%\\a.exe %1", kDoc,
     "D:\\OS\\Win\\sys", "D:\\OS\\Win\\a.exe \"C:\\Temp\\report.txt\""},
};

TEST(WindowsCommandLine, ComposesEachCase) {
  for (const WindowsCase& test : kWindowsCases) {
    SCOPED_TRACE(test.pszName);
    // Starting with a text in the output shows that composing replaces it; an append would leave
    // "old text" at the front and fail every case.
    CTextString commandLine("old text");
    EXPECT_TRUE(zentor::ComposeWindowsCommandLine(test.pszCommand, test.pszPath,
                                                  test.pszSystemFolder, commandLine));
    EXPECT_STREQ(commandLine.Text(), test.pszExpected);
  }
}

// The limit is tested from both sides: a line of 1023 characters is accepted and one of 1024
// refused, first for a plain command and then for one that changes its length by expansion.
TEST(WindowsCommandLine, RefusesLinesOf1024CharactersOrMore) {
  // "app.exe " and two quotes around the path: 10 characters.
  const std::string fits(1023 - 10, 'p');
  CTextString commandLine;
  EXPECT_TRUE(
      zentor::ComposeWindowsCommandLine("app.exe %1", fits.c_str(), kSystem32, commandLine));
  EXPECT_EQ(commandLine.Length(), 1023);
  const std::string tooLong = fits + "p";
  EXPECT_FALSE(
      zentor::ComposeWindowsCommandLine("app.exe %1", tooLong.c_str(), kSystem32, commandLine));
  // A refused line is still left in the output at its full length, so a caller must go by the
  // returned value and not by whether the text is empty.
  EXPECT_EQ(commandLine.Length(), 1024);

  // The expansion can push a line over the limit: %SystemRoot%\ becomes
  // C:\Windows\ (11 characters) here, X:\Some\Longer\Root\ (20) below; with
  // "a.exe", a blank and the quotes, 19 characters come beside the path.
  const std::string path(1023 - 19, 'p');
  // The limit applies to the expanded line. Before expansion this one has 13 + 5 + 1 + 2 + 1004 =
  // 1025 characters, and replacing the 13 of the variable and its backslash by 11 brings it to
  // 1023. A check made before the expansion would refuse it.
  EXPECT_TRUE(zentor::ComposeWindowsCommandLine("%SystemRoot%\\a.exe %1", path.c_str(), kSystem32,
                                                commandLine));
  EXPECT_EQ(commandLine.Length(), 1023);
  // With the same path the longer root gives 20 + 5 + 1 + 2 + 1004 = 1032 characters, so the line
  // is refused because of the system folder alone.
  EXPECT_FALSE(zentor::ComposeWindowsCommandLine("%SystemRoot%\\a.exe %1", path.c_str(),
                                                 "X:\\Some\\Longer\\Root\\system32", commandLine));
}

// ---- The desktop-entry argument vector ----

using Arguments = std::vector<std::string>;

// One Exec line with the argument vector it must give. An empty expected vector can stand for a
// malformed line because a usable result holds at least the program.
struct DesktopCase {
  const char* pszName;
  const char* pszExec;
  const char* pszPath;
  Arguments expected;  // empty: the Exec line is malformed
};

const char kPath[] = "/home/u/report.txt";
// Blanks, quotes, a dollar sign, backquotes, a percent sign and a backslash followed by the letter
// n (not a line break) must all arrive unchanged. The path is put in after the line has been split
// and unquoted, so none of them has a meaning there.
const char kOddPath[] = "/tmp/a b/\"q\" $HOME;`x` 100% \\n.txt";

// An argument is dropped when removed codes leave nothing of it, not merely because it is empty:
// %i disappears, while "" in quotes and %f with an empty path each stay as an empty argument.
// After that a program must remain, so "%i %k" and a line that starts with an empty quoted program
// are both malformed.
const DesktopCase kDesktopCases[] = {
    {"%f replaced by the path", "viewer %f", kPath, {"viewer", kPath}},
    {"without a file code the path is appended", "viewer --new", kPath, {"viewer", "--new", kPath}},
    {"%F %u %U stand for the path too", "viewer %F", kPath, {"viewer", kPath}},
    {"%u", "viewer %u", kPath, {"viewer", kPath}},
    {"%U", "viewer %U", kPath, {"viewer", kPath}},
    {"a code inside an argument keeps the argument whole",
     "viewer --file=%f",
     kOddPath,
     {"viewer", std::string("--file=") + kOddPath}},
    {"the path is one argument whatever it holds", "viewer %f", kOddPath, {"viewer", kOddPath}},
    {"the path is not expanded again", "viewer %f", "/tmp/%f %u.txt", {"viewer", "/tmp/%f %u.txt"}},
    {"every file code gets the path",
     "viewer %f --again %f",
     kPath,
     {"viewer", kPath, "--again", kPath}},
    {"%i %c %k removed, arguments of them alone disappear",
     "viewer %i %c %k --x%k %f",
     kPath,
     {"viewer", "--x", kPath}},
    {"unknown and deprecated codes removed", "viewer %d%D %n %m %v %z%f", kPath, {"viewer", kPath}},
    {"%% gives a percent sign", "viewer --zoom=100%% %f", kPath, {"viewer", "--zoom=100%", kPath}},
    {"a final lone percent sign stays", "viewer 50%", kPath, {"viewer", "50%", kPath}},
    {"quotes group blanks",
     "\"/opt/My App/viewer\" --title \"a  b\" %f",
     kPath,
     {"/opt/My App/viewer", "--title", "a  b", kPath}},
    {"escapes inside quotes",
     R"(viewer "say \"hi\" \$HOME \`x\` back\\slash" %f)",
     kPath,
     {"viewer", R"(say "hi" $HOME `x` back\slash)", kPath}},
    {"other backslashes inside quotes stay",
     R"(viewer "a\nb" %f)",
     kPath,
     {"viewer", R"(a\nb)", kPath}},
    {"a backslash outside quotes escapes the next character",
     R"(viewer a\ b\"c %f)",
     kPath,
     {"viewer", "a b\"c", kPath}},
    {"an empty quoted argument stays", "viewer \"\" %f", kPath, {"viewer", "", kPath}},
    {"quoted parts join their neighbours",
     "viewer pre\"mid dle\"post %f",
     kPath,
     {"viewer", "premid dlepost", kPath}},
    {"codes inside quotes are expanded too", "viewer \"%f\"", kPath, {"viewer", kPath}},
    {"blanks and tabs around and between",
     "  viewer \t --x\t\t%f  ",
     kPath,
     {"viewer", "--x", kPath}},
    {"an empty path is still one argument", "viewer %f", "", {"viewer", ""}},
    {"open quote", "viewer \"open %f", kPath, {}},
    {"final lone backslash", "viewer %f \\", kPath, {}},
    {"empty line", "", kPath, {}},
    {"blanks only", "  \t ", kPath, {}},
    {"field codes only", "%i %k", kPath, {}},
    {"an empty program", "\"\" %f", kPath, {}},
};

TEST(DesktopArguments, ComposesEachCase) {
  for (const DesktopCase& test : kDesktopCases) {
    SCOPED_TRACE(test.pszName);
    // The old entry shows that the vector is emptied first, on success as well as on a malformed
    // line.
    Arguments arguments{"old"};
    const zentor::ExecComposition result =
        zentor::ComposeDesktopArguments(test.pszExec, test.pszPath, arguments);
    if (test.expected.empty()) {
      EXPECT_EQ(result, zentor::ExecComposition::Malformed);
      // A malformed line must leave no partial vector behind: "viewer %f \" fails only at its last
      // character, after two complete arguments have been read.
      EXPECT_TRUE(arguments.empty());
    } else {
      EXPECT_EQ(result, zentor::ExecComposition::Ready);
      EXPECT_EQ(arguments, test.expected);
    }
  }
}

// The length counted is that of the arguments joined by single blanks, with 1023 as the largest
// accepted sum. No quotes are added to the path here, unlike in the Windows line, so only 7
// characters come beside it.
TEST(DesktopArguments, RefusesArgumentsOf1024CharactersOrMoreInAll) {
  // "viewer" and a blank before the path: 7 characters.
  const std::string fits(1023 - 7, 'p');
  Arguments arguments;
  EXPECT_EQ(zentor::ComposeDesktopArguments("viewer %f", fits.c_str(), arguments),
            zentor::ExecComposition::Ready);
  EXPECT_EQ(arguments, (Arguments{"viewer", fits}));
  const std::string tooLong = fits + "p";
  EXPECT_EQ(zentor::ComposeDesktopArguments("viewer %f", tooLong.c_str(), arguments),
            zentor::ExecComposition::TooLong);
  // Every copy of the path counts.
  const std::string half(500, 'p');
  // Two copies give 6 + 1 + 500 + 1 + 500 = 1008 characters, which fits.
  EXPECT_EQ(zentor::ComposeDesktopArguments("viewer %f %f", half.c_str(), arguments),
            zentor::ExecComposition::Ready);
  // Two copies of 508 give 6 + 1 + 508 + 1 + 508 = 1024, the first refused length, although one
  // copy would need only 515.
  const std::string overHalf(508, 'p');
  EXPECT_EQ(zentor::ComposeDesktopArguments("viewer %f %f", overHalf.c_str(), arguments),
            zentor::ExecComposition::TooLong);
}

}  // namespace
