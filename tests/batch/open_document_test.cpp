// Tests of opening a document with its registered program: the composition of
// the Windows command line and of the desktop-entry argument vector (both on
// every host), and the whole operation against a registration that the test
// writes, proving the start by a marker file that the started program makes.
#include "batch/open_document.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include "platform/win32/process_start.h"
#else
#include "platform/posix/process_start.h"
#endif
#include "tests/platform/registered_class_keys.h"
#include "tests/platform/registered_xdg_tree.h"

using namespace zentor;  // the engine and batch names under test

namespace {

// ---- The Windows command line ----

struct WindowsCase {
  const char* pszName;
  const char* pszCommand;
  const char* pszPath;
  const char* pszSystemFolder;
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
    CTextString commandLine("old text");
    EXPECT_TRUE(zentor::ComposeWindowsCommandLine(test.pszCommand, test.pszPath,
                                                  test.pszSystemFolder, commandLine));
    EXPECT_STREQ(commandLine.Text(), test.pszExpected);
  }
}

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
  EXPECT_EQ(commandLine.Length(), 1024);

  // The expansion can push a line over the limit: %SystemRoot%\ becomes
  // C:\Windows\ (11 characters) here, X:\Some\Longer\Root\ (20) below; with
  // "a.exe", a blank and the quotes, 19 characters come beside the path.
  const std::string path(1023 - 19, 'p');
  EXPECT_TRUE(zentor::ComposeWindowsCommandLine("%SystemRoot%\\a.exe %1", path.c_str(), kSystem32,
                                                commandLine));
  EXPECT_EQ(commandLine.Length(), 1023);
  EXPECT_FALSE(zentor::ComposeWindowsCommandLine("%SystemRoot%\\a.exe %1", path.c_str(),
                                                 "X:\\Some\\Longer\\Root\\system32", commandLine));
}

// ---- The desktop-entry argument vector ----

using Arguments = std::vector<std::string>;

struct DesktopCase {
  const char* pszName;
  const char* pszExec;
  const char* pszPath;
  Arguments expected;  // empty: the Exec line is malformed
};

const char kPath[] = "/home/u/report.txt";
const char kOddPath[] = "/tmp/a b/\"q\" $HOME;`x` 100% \\n.txt";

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
    Arguments arguments{"old"};
    const zentor::ExecComposition result =
        zentor::ComposeDesktopArguments(test.pszExec, test.pszPath, arguments);
    if (test.expected.empty()) {
      EXPECT_EQ(result, zentor::ExecComposition::Malformed);
      EXPECT_TRUE(arguments.empty());
    } else {
      EXPECT_EQ(result, zentor::ExecComposition::Ready);
      EXPECT_EQ(arguments, test.expected);
    }
  }
}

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
  EXPECT_EQ(zentor::ComposeDesktopArguments("viewer %f %f", half.c_str(), arguments),
            zentor::ExecComposition::Ready);
  const std::string overHalf(508, 'p');
  EXPECT_EQ(zentor::ComposeDesktopArguments("viewer %f %f", overHalf.c_str(), arguments),
            zentor::ExecComposition::TooLong);
}

// ---- The whole operation ----

// Polls for the file; a started program needs its time, so the limit is generous.
bool WaitForFile(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Collects what the operation shows.
struct ShownMessages {
  std::vector<std::string> messages;
  zentor::ShowMessage Sink() {
    return [this](const char* pszMessage) { messages.emplace_back(pszMessage); };
  }
};

#ifndef _WIN32

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class OpenDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_tree.IsReady());
    for (const char* pszName : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP"}) {
      const char* pszValue = std::getenv(pszName);
      m_saved.push_back({pszName, pszValue != nullptr, pszValue != nullptr ? pszValue : ""});
    }
    m_tree.Export();
    m_tree.Write("data-a/mime/globs2", "50:text/x-zentor-open:*.ztopen\n");
    m_tree.Write("config-home/mimeapps.list",
                 "[Default Applications]\ntext/x-zentor-open=zentor-open.desktop\n");
    // The program writes its argument count and arguments next to the file
    // named by its second argument, through a temporary name and a rename so
    // that the marker appears complete.
    m_tree.Write("bin dir/open script",
                 "#!/bin/sh\n"
                 "out=\"$2.ran\"\n"
                 "printf '%s\\n' \"$#\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n",
                 true);
  }
  void TearDown() override {
    for (const Saved& saved : m_saved) {
      if (saved.bSet) {
        setenv(saved.name.c_str(), saved.value.c_str(), 1);
      } else {
        unsetenv(saved.name.c_str());
      }
    }
  }

  void RegisterExec(const std::string& exec) {
    m_tree.Write("data-a/applications/zentor-open.desktop",
                 "[Desktop Entry]\nType=Application\nName=Open\nExec=" + exec + "\n");
  }

  struct Saved {
    std::string name;
    bool bSet;
    std::string value;
  };
  XdgTree m_tree;
  std::vector<Saved> m_saved;
  ShownMessages m_shown;
};

TEST_F(OpenDocumentTest, StartsTheRegisteredProgramWithTheDocumentAsOneArgument) {
  RegisterExec("\"" + m_tree.Path("bin dir/open script") + "\" --view %f");
  const std::string document = m_tree.Path("doc with blanks \"q\" $HOME; `x` & more.txt");
  EXPECT_TRUE(OpenWithRegisteredProgram(document.c_str(), "ztopen", m_shown.Sink()));
  EXPECT_TRUE(m_shown.messages.empty());
  ASSERT_TRUE(WaitForFile(document + ".ran"));
  EXPECT_EQ(ReadWhole(document + ".ran"), "2\n--view\n" + document + "\n");
}

TEST_F(OpenDocumentTest, AppendsTheDocumentWhenTheExecLineHasNoFileCode) {
  RegisterExec("\"" + m_tree.Path("bin dir/open script") + "\" --view");
  const std::string document = m_tree.Path("appended.txt");
  EXPECT_TRUE(OpenWithRegisteredProgram(document.c_str(), ".ztopen", m_shown.Sink()));
  ASSERT_TRUE(WaitForFile(document + ".ran"));
  EXPECT_EQ(ReadWhole(document + ".ran"), "2\n--view\n" + document + "\n");
}

TEST_F(OpenDocumentTest, LookUpFailuresAreShownOnceAndGiveFalse) {
  struct Case {
    const char* pszName;
    const char* pszExec;  // null: no desktop entry at all
    const char* pszExtension;
    const char* pszMessage;
  };
  const Case cases[] = {
      {"extension not registered", nullptr, "ztnone", "Extension: .ztnone is not registered."},
      {"no application installed", nullptr, "ztopen",
       "Problem looking up information for extension: .ztopen Windows registry may be corrupt."},
      {"no Exec line", "", "ztopen",
       "Extension: .ztopen is registered.  But does not have action: open"},
      {"Exec line with an open quote", "\"viewer %f", ".ztopen",
       "Problem looking up information for extension: .ztopen Windows registry may be corrupt."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.pszName);
    std::filesystem::remove(m_tree.Path("data-a/applications/zentor-open.desktop"));
    if (test.pszExec != nullptr) {
      RegisterExec(test.pszExec);
    }
    ShownMessages shown;
    EXPECT_FALSE(OpenWithRegisteredProgram("/tmp/doc.txt", test.pszExtension, shown.Sink()));
    EXPECT_EQ(shown.messages, std::vector<std::string>{test.pszMessage});
    // Without a sink nothing is shown and the result stays.
    EXPECT_FALSE(OpenWithRegisteredProgram("/tmp/doc.txt", test.pszExtension, nullptr));
  }
}

TEST_F(OpenDocumentTest, FailedStartsAndOverlongLinesGiveFalseWithoutMessage) {
  RegisterExec(m_tree.Path("no such program") + " %f");
  EXPECT_FALSE(OpenWithRegisteredProgram("/tmp/doc.txt", ".ztopen", m_shown.Sink()));
  RegisterExec("zentor-no-such-program-on-the-path %f");
  EXPECT_FALSE(OpenWithRegisteredProgram("/tmp/doc.txt", ".ztopen", m_shown.Sink()));

  RegisterExec("\"" + m_tree.Path("bin dir/open script") + "\" --view %f");
  const std::string document = m_tree.Path(std::string(1100, 'd'));
  EXPECT_FALSE(OpenWithRegisteredProgram(document.c_str(), ".ztopen", m_shown.Sink()));
  EXPECT_TRUE(m_shown.messages.empty());
}

TEST(StartProgram, RefusesAnEmptyVectorAndMissingPrograms) {
  EXPECT_FALSE(zentor::StartProgram({}));
  EXPECT_FALSE(zentor::StartProgram({""}));
  EXPECT_FALSE(zentor::StartProgram({"/nonexistent/zentor-program", "x"}));
}

#else

// Writes a marker file in a folder of its own below the temporary folder.
class OpenDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() /
               ("zentor-open-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(m_folder);
    ASSERT_TRUE(std::filesystem::create_directories(m_folder));
    m_keys.Forget(".zodtest");
    m_keys.Forget("Zentor.OdTest");
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
  }

  void Register(const char* pszCommand) {
    ASSERT_TRUE(m_keys.Set(".zodtest", "Zentor.OdTest"));
    ASSERT_TRUE(m_keys.Set("Zentor.OdTest\\shell\\open\\command", pszCommand));
  }

  std::filesystem::path m_folder;
  RegisteredClassKeys m_keys;
  ShownMessages m_shown;
};

TEST_F(OpenDocumentTest, StartsTheRegisteredCommandWithTheDocument) {
  Register("cmd.exe /c echo opened> %1");
  const std::filesystem::path marker = m_folder / "marker one.txt";
  EXPECT_TRUE(OpenWithRegisteredProgram(marker.string().c_str(), "zodtest", m_shown.Sink()));
  EXPECT_TRUE(m_shown.messages.empty());
  ASSERT_TRUE(WaitForFile(marker));
}

TEST_F(OpenDocumentTest, ExpandsTheSystemFolderVariable) {
  Register("%SystemRoot%\\system32\\cmd.exe /c echo opened> %1");
  const std::filesystem::path marker = m_folder / "marker two.txt";
  EXPECT_TRUE(OpenWithRegisteredProgram(marker.string().c_str(), ".zodtest", m_shown.Sink()));
  ASSERT_TRUE(WaitForFile(marker));
}

TEST_F(OpenDocumentTest, LookUpFailuresAreShownOnceAndGiveFalse) {
  ShownMessages missing;
  EXPECT_FALSE(OpenWithRegisteredProgram("C:\\doc.txt", "zodtest", missing.Sink()));
  EXPECT_EQ(missing.messages, std::vector<std::string>{"Extension: .zodtest is not registered."});

  ASSERT_TRUE(m_keys.Set(".zodtest", "Zentor.OdTest"));
  ASSERT_TRUE(m_keys.Set("Zentor.OdTest\\shell\\print\\command", "cmd.exe /c %1"));
  ShownMessages noOpen;
  EXPECT_FALSE(OpenWithRegisteredProgram("C:\\doc.txt", ".zodtest", noOpen.Sink()));
  EXPECT_EQ(noOpen.messages, std::vector<std::string>{
                                 "Extension: .zodtest is registered.  But does not have action: "
                                 "open"});
  EXPECT_FALSE(OpenWithRegisteredProgram("C:\\doc.txt", ".zodtest", nullptr));
}

TEST_F(OpenDocumentTest, FailedStartsAndOverlongLinesGiveFalseWithoutMessage) {
  Register("C:\\zentor\\no-such-program.exe %1");
  EXPECT_FALSE(OpenWithRegisteredProgram("C:\\doc.txt", ".zodtest", m_shown.Sink()));

  Register("cmd.exe /c echo opened> %1");
  const std::string overlong = (m_folder / std::string(1100, 'd')).string();
  EXPECT_FALSE(OpenWithRegisteredProgram(overlong.c_str(), ".zodtest", m_shown.Sink()));
  EXPECT_TRUE(m_shown.messages.empty());
}

TEST(StartCommandLine, StartsUpTo1023CharactersAndRefusesNullAndLonger) {
  EXPECT_FALSE(zentor::StartCommandLine(nullptr));
  const std::string longest = "cmd.exe /c rem " + std::string(1023 - 15, 'x');
  EXPECT_TRUE(zentor::StartCommandLine(longest.c_str()));
  EXPECT_FALSE(zentor::StartCommandLine((longest + "x").c_str()));
}

TEST(SystemFolder, IsTheSystem32FolderOfWindows) {
  CTextString folder;
  ASSERT_TRUE(zentor::GetSystemFolder(folder));
  const std::string text = folder.Text();
  ASSERT_GE(text.size(), 9u);
  std::string tail = text.substr(text.size() - 9);
  for (char& c : tail) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  EXPECT_EQ(tail, "\\system32");
}

#endif

}  // namespace
