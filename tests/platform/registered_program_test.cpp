// Tests of the look-up of the command registered for an extension: on Linux
// against MIME globs, mimeapps.list and .desktop files in a temporary XDG tree,
// on Windows against keys that the test writes under HKEY_CLASSES_ROOT.
#include "platform/registered_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/registered_class_keys.h"
#include "tests/platform/registered_xdg_tree.h"

using zentor::GetRegisteredOpenCommand;

namespace {

struct LookUpResult {
  bool bFound;
  std::string command;
  std::string message;
};

// Put into the command before a look-up, so that a failed one can be seen to have left it alone.
const char kUnchanged[] = "unchanged";

// Callers may name an extension with or without its dot. The message texts are compared character
// by character, the two blanks after "registered." included.
TEST(RegisteredProgramMessages, ExtensionGetsItsDotAndMessagesAreExact) {
  CTextString ext;
  zentor::DottedExtension("xls", ext);
  EXPECT_STREQ(ext.Text(), ".xls");
  // A dot that is already there must not be doubled to "..rtf".
  zentor::DottedExtension(".rtf", ext);
  EXPECT_STREQ(ext.Text(), ".rtf");

  CTextString message;
  zentor::SetNotRegisteredMessage(".xls", message);
  EXPECT_STREQ(message.Text(), "Extension: .xls is not registered.");
  zentor::SetLookupProblemMessage(".xls", message);
  EXPECT_STREQ(message.Text(),
               "Problem looking up information for extension: .xls Windows registry may be "
               "corrupt.");
  zentor::SetNoOpenActionMessage(".xls", message);
  EXPECT_STREQ(message.Text(), "Extension: .xls is registered.  But does not have action: open");
}

#ifndef _WIN32

// ---- Linux: the desktop's application for the extension's MIME type ----

using Files = std::vector<std::pair<std::string, std::string>>;

// One row of the table below: the files to lay out, the extension to ask for and what must come
// back. A path begins with the folder of the tree it belongs to, such as data-a or config-home.
struct DesktopCase {
  const char* pszName;
  Files files;
  const char* pszExtension;
  bool bFound;
  const char* pszExpected;  // the command when found, else the message
};

// The fields are weight, MIME type and file name pattern. When several patterns fit the extension,
// the higher weight wins.
const char kGlob[] = "50:text/x-zentor:*.ztd\n";
// Names the application by its desktop file id. The look-up still has to find a file for that id
// in an applications folder.
const char kDefault[] = "[Default Applications]\ntext/x-zentor=viewer.desktop\n";
// The %f of the Exec line must come back as it is; the look-up does not fill in a file name.
const char kViewer[] = "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer --open %f\n";
// Expected when no glob gives the extension a type, so the search ends before any application is
// looked for.
const char kNotRegistered[] = "Extension: .ztd is not registered.";
// Expected when the type is known but no usable desktop entry is found: none listed, none
// installed, or one whose text is malformed.
const char kProblem[] =
    "Problem looking up information for extension: .ztd Windows registry may be corrupt.";
// Expected when a well-formed entry was found but its main group has no Exec, or a blank one. An
// Exec in an action group does not count.
const char kNoOpen[] = "Extension: .ztd is registered.  But does not have action: open";

// Makes the smallest entry with the given command. The text goes in undecoded, so the row on
// escapes really writes my\sviewer to the file and gets "my viewer" back, while its four
// backslashes come back as two.
std::string Entry(const char* pszExec) {
  return std::string("[Desktop Entry]\nType=Application\nExec=") + pszExec + "\n";
}

// The rows go from failures to successes and then to precedence. Where order matters, the source
// that must lose names an application whose command is "wrong", so a mix-up shows in the result.
// In the last row the id x-..-..-escape.desktop would, with its dashes read as slashes, lead from
// applications/x up to data-a/escape.desktop. That file is a valid entry and the folder x exists,
// so the row fails if such ids are followed.
const DesktopCase kDesktopCases[] = {
    {"no glob files at all", {}, ".ztd", false, kNotRegistered},
    {"glob for another extension only",
     {{"data-a/mime/globs2", "50:text/x-other:*.zto\n"}},
     ".ztd",
     false,
     kNotRegistered},
    {"glob that only ends like the extension",
     {{"data-a/mime/globs2", "50:text/x-zentor:*.xztd\n"}},
     ".ztd",
     false,
     kNotRegistered},
    {"extension without its dot is looked up with one", {}, "ztd", false, kNotRegistered},
    {"type without any application", {{"data-a/mime/globs2", kGlob}}, ".ztd", false, kProblem},
    {"application listed but not installed",
     {{"data-a/mime/globs2", kGlob}, {"config-home/mimeapps.list", kDefault}},
     ".ztd",
     false,
     kProblem},
    {"desktop entry whose first group is another one",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/viewer.desktop", "[Desktop Action new]\nExec=viewer\n"}},
     ".ztd",
     false,
     kProblem},
    {"desktop entry with a key before its group",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/viewer.desktop", "Exec=viewer\n[Desktop Entry]\n"}},
     ".ztd",
     false,
     kProblem},
    {"desktop entry with a line that is no key",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/viewer.desktop", "[Desktop Entry]\nExec viewer\n"}},
     ".ztd",
     false,
     kProblem},
    {"desktop entry that is a folder counts as not installed",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/viewer.desktop/keep", ""}},
     ".ztd",
     false,
     kProblem},
    {"Exec only in an action group",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/viewer.desktop",
       "[Desktop Entry]\nName=Viewer\n[Desktop Action new]\nExec=viewer --new\n"}},
     ".ztd",
     false,
     kNoOpen},
    {"empty Exec",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/viewer.desktop", Entry("  ")}},
     ".ztd",
     false,
     kNoOpen},
    {"success",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"success without the dot, globs and extension in other cases",
     {{"data-a/mime/globs2", "50:text/x-zentor:*.ZTD\n"},
      {"config-home/mimeapps.list", "[Default Applications]\nTEXT/X-Zentor=viewer.desktop\n"},
      {"data-a/applications/viewer.desktop", kViewer}},
     "Ztd",
     true,
     "viewer --open %f"},
    {"comments, CR LF line ends and blanks around the equals sign",
     {{"data-a/mime/globs2", "# comment\r\n50:text/x-zentor:*.ztd\r\n"},
      {"config-home/mimeapps.list",
       "# comment\r\n[Default Applications]\r\ntext/x-zentor = viewer.desktop;\r\n"},
      {"data-a/applications/viewer.desktop",
       "# comment\r\n\r\n[Desktop Entry]\r\nExec = viewer --open %f\r\n"}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"escapes of the Exec value are decoded, its quoting is kept",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/viewer.desktop", Entry(R"(my\sviewer "a\\\\b" %f)")}},
     ".ztd",
     true,
     R"(my viewer "a\\b" %f)"},
    {"the first Exec of the entry counts",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/viewer.desktop", "[Desktop Entry]\nExec=first %f\nExec=second\n"}},
     ".ztd",
     true,
     "first %f"},
    {"plain globs file with the default weight",
     {{"data-a/mime/globs", "text/x-zentor:*.ztd\n"},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"data home decides the type before the data folders",
     {{"data-home/mime/globs2", "50:text/x-home:*.ztd\n"},
      {"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list",
       "[Default Applications]\ntext/x-zentor=viewer.desktop\ntext/x-home=home.desktop\n"},
      {"data-a/applications/viewer.desktop", kViewer},
      {"data-a/applications/home.desktop", Entry("home %f")}},
     ".ztd",
     true,
     "home %f"},
    {"globs2 before globs, heaviest glob wins",
     {{"data-a/mime/globs", "text/x-plain:*.ztd\n"},
      {"data-a/mime/globs2", "40:text/x-light:*.ztd\n80:text/x-zentor:*.ztd\n"},
      {"config-home/mimeapps.list",
       "[Default Applications]\ntext/x-plain=a.desktop\ntext/x-light=a.desktop\n"
       "text/x-zentor=viewer.desktop\n"},
      {"data-a/applications/a.desktop", Entry("wrong")},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"the desktop's own list before the common one",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", "[Default Applications]\ntext/x-zentor=a.desktop\n"},
      {"config-home/zdesk-mimeapps.list", kDefault},
      {"data-a/applications/a.desktop", Entry("wrong")},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"config home before the data folders' lists",
     {{"data-a/mime/globs2", kGlob},
      {"data-a/applications/mimeapps.list", "[Default Applications]\ntext/x-zentor=a.desktop\n"},
      {"config-sys/mimeapps.list", "[Default Applications]\ntext/x-zentor=a.desktop\n"},
      {"config-home/mimeapps.list", kDefault},
      {"data-a/applications/a.desktop", Entry("wrong")},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"first installed default of the list",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list",
       "[Default Applications]\ntext/x-zentor=gone.desktop;viewer.desktop;a.desktop\n"},
      {"data-a/applications/a.desktop", Entry("wrong")},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"a hidden application counts as removed",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list",
       "[Default Applications]\ntext/x-zentor=hidden.desktop;viewer.desktop\n"},
      {"data-a/applications/hidden.desktop", "[Desktop Entry]\nExec=wrong\nHidden=true\n"},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"added associations when no default is given, removed ones skipped",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list",
       "[Removed Associations]\ntext/x-zentor=a.desktop\n"
       "[Added Associations]\ntext/x-zentor=a.desktop;viewer.desktop\n"},
      {"data-a/applications/a.desktop", Entry("wrong")},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"defaults before added associations of a more important file",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", "[Added Associations]\ntext/x-zentor=a.desktop\n"},
      {"data-a/applications/mimeapps.list", kDefault},
      {"data-a/applications/a.desktop", Entry("wrong")},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"the MIME cache of installed applications comes last",
     {{"data-a/mime/globs2", kGlob},
      {"data-b/applications/mimeinfo.cache", "[MIME Cache]\ntext/x-zentor=viewer.desktop;\n"},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"a dash of the id may stand for a subfolder",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list",
       "[Default Applications]\ntext/x-zentor=vendor-viewer.desktop\n"},
      {"data-b/applications/vendor/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "viewer --open %f"},
    {"the user's application before the system's of the same id",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list", kDefault},
      {"data-home/applications/viewer.desktop", Entry("mine %f")},
      {"data-a/applications/viewer.desktop", kViewer}},
     ".ztd",
     true,
     "mine %f"},
    {"ids that leave the applications folder are ignored",
     {{"data-a/mime/globs2", kGlob},
      {"config-home/mimeapps.list",
       "[Default Applications]\ntext/x-zentor=../escape.desktop;..;x/../../escape.desktop;"
       "x-..-..-escape.desktop\n"},
      {"data-a/applications/x/keep", ""},
      {"data-a/escape.desktop", kViewer}},
     ".ztd",
     false,
     kProblem},
};

TEST(DesktopLookUp, MessagesAndCommandsForEachSituation) {
  for (const DesktopCase& test : kDesktopCases) {
    // Names the row in a failure report, since every row runs the same assertions.
    SCOPED_TRACE(test.pszName);
    // A new tree for each row, so that files of one row cannot satisfy the next.
    XdgTree tree;
    // Ends the whole test, not just this row: without a folder to write to, the remaining rows
    // could not mean anything.
    ASSERT_TRUE(tree.IsReady());
    for (const auto& [path, text] : test.files) {
      tree.Write(path, text);
    }
    CTextString command(kUnchanged);
    CTextString message;
    // The folders are passed in directly, so this test neither reads nor changes the environment.
    const bool bFound =
        zentor::LookUpDesktopOpenCommand(test.pszExtension, tree.Folders(), command, message);
    EXPECT_EQ(bFound, test.bFound);
    if (test.bFound) {
      EXPECT_STREQ(command.Text(), test.pszExpected);
    } else {
      // The message is compared only after a failure; what it holds after a success is left open.
      EXPECT_STREQ(message.Text(), test.pszExpected);
      // A caller may keep using its earlier command after a failed look-up.
      EXPECT_STREQ(command.Text(), kUnchanged);
    }
  }
}

// Restores the environment variables that a test changes.
class SavedEnvironment {
 public:
  // Declare the object before the first setenv or unsetenv of a test, since the values are taken
  // here.
  SavedEnvironment() {
    for (const char* pszName : kNames) {
      const char* pszValue = std::getenv(pszName);
      // The flag keeps an unset variable apart from an empty one, which the text alone could not.
      // The text is copied because a later setenv may make the pointer from getenv invalid.
      m_values.emplace_back(pszValue != nullptr, pszValue != nullptr ? pszValue : "");
    }
  }
  ~SavedEnvironment() {
    // The constructor stored the values in the order of kNames, so the same index gives a value
    // and its name.
    for (std::size_t i = 0; i < m_values.size(); ++i) {
      if (m_values[i].first) {
        // The last argument lets setenv overwrite what the test has put there.
        setenv(kNames[i], m_values[i].second.c_str(), 1);
      } else {
        // Setting an empty text instead would leave the variable defined, although it was not
        // before.
        unsetenv(kNames[i]);
      }
    }
  }
  // A copy would restore the variables a second time, at a moment of its own.
  SavedEnvironment(const SavedEnvironment&) = delete;
  SavedEnvironment& operator=(const SavedEnvironment&) = delete;

 private:
  // A variable that a test changes must be listed here, or its new value stays for the tests that
  // run later in the same process.
  static constexpr const char* kNames[] = {"HOME",
                                           "XDG_DATA_HOME",
                                           "XDG_DATA_DIRS",
                                           "XDG_CONFIG_HOME",
                                           "XDG_CONFIG_DIRS",
                                           "XDG_CURRENT_DESKTOP"};
  std::vector<std::pair<bool, std::string>> m_values;
};

TEST(DesktopLookUp, FoldersComeFromTheEnvironmentWithTheirDefaults) {
  SavedEnvironment saved;
  // A fixed home makes the expected defaults independent of the account that runs the test.
  setenv("HOME", "/home/zentor", 1);
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DATA_DIRS");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_CONFIG_DIRS");
  // The names are split at the colon and put in lower case, which is the form used in list names
  // such as zdesk-mimeapps.list.
  setenv("XDG_CURRENT_DESKTOP", "ZDesk:Other", 1);
  // With the four folder variables unset, the data and config homes are built from HOME and the
  // two folder lists take their fixed system defaults.
  zentor::XdgFolders folders = zentor::XdgFoldersFromEnvironment();
  EXPECT_EQ(folders.dataHome, "/home/zentor/.local/share");
  EXPECT_EQ(folders.dataDirs, (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
  EXPECT_EQ(folders.configHome, "/home/zentor/.config");
  EXPECT_EQ(folders.configDirs, (std::vector<std::string>{"/etc/xdg"}));
  EXPECT_EQ(folders.desktops, (std::vector<std::string>{"zdesk", "other"}));

  // Relative entries do not count; a relative home variable falls back to $HOME.
  setenv("XDG_DATA_HOME", "relative/data", 1);
  // Four parts, of which two remain: "relative" is no absolute path, and the colon at the end
  // leaves an empty part.
  setenv("XDG_DATA_DIRS", "/srv/a:relative:/srv/b:", 1);
  setenv("XDG_CONFIG_HOME", "/srv/config", 1);
  setenv("XDG_CONFIG_DIRS", "/srv/xdg", 1);
  folders = zentor::XdgFoldersFromEnvironment();
  // The same value as before, now because the relative data home was set aside and not because the
  // variable was missing.
  EXPECT_EQ(folders.dataHome, "/home/zentor/.local/share");
  EXPECT_EQ(folders.dataDirs, (std::vector<std::string>{"/srv/a", "/srv/b"}));
  EXPECT_EQ(folders.configHome, "/srv/config");
  EXPECT_EQ(folders.configDirs, (std::vector<std::string>{"/srv/xdg"}));
}

// Covers the way from the public function through the environment to the files, which the table
// test above leaves out by passing its folders in.
TEST(DesktopLookUp, RegisteredOpenCommandReadsTheEnvironmentsTree) {
  // Declared before the tree, so it is destroyed after it and puts the variables back last.
  SavedEnvironment saved;
  XdgTree tree;
  ASSERT_TRUE(tree.IsReady());
  // The glob and the application are in the second data folder, so the look-up must go on past a
  // first one that has neither.
  tree.Write("data-b/mime/globs2", kGlob);
  tree.Write("config-home/mimeapps.list", kDefault);
  tree.Write("data-b/applications/viewer.desktop", kViewer);
  // Needed before the look-ups below, which take no folders and so depend on the environment.
  tree.Export();

  CTextString command(kUnchanged);
  CTextString message;
  EXPECT_TRUE(GetRegisteredOpenCommand("ztd", command, message));
  EXPECT_STREQ(command.Text(), "viewer --open %f");

  // No glob names this extension. The earlier command is still in place afterwards, as the last
  // line checks.
  EXPECT_FALSE(GetRegisteredOpenCommand(".zentor-none", command, message));
  EXPECT_STREQ(message.Text(), "Extension: .zentor-none is not registered.");
  EXPECT_STREQ(command.Text(), "viewer --open %f");
}

#else

// ---- Windows: the registry under HKEY_CLASSES_ROOT ----

struct RegistryCase {
  const char* pszName;
  // A null value creates the key without setting its default value, which is how the row for an
  // extension without a class name is built.
  std::vector<std::pair<std::string, const char*>> keys;  // path, default value or null
  const char* pszExtension;
  bool bFound;
  const char* pszExpected;  // the command when found, else the message
};

// The tests delete this key with everything below it, so the name must not be that of a real
// class.
const char kClass[] = "Zentor.RpTest";
const char kCommandKey[] = "Zentor.RpTest\\shell\\open\\command";
const char kNotRegistered[] = "Extension: .zrptest is not registered.";
// Shared by several causes: a class name that is missing or too long, a class without a shell key,
// and an open action whose command is missing or too long.
const char kProblem[] =
    "Problem looking up information for extension: .zrptest Windows registry may be corrupt.";
// Expected only when the class has a shell key but no open below it. Without the shell key the
// answer is the problem message instead.
const char kNoOpen[] = "Extension: .zrptest is registered.  But does not have action: open";

// "Zentor.RpLong" has 13 characters, so 50 more make 63, the longest class name that must still
// work. This string and the next three stand before the table because its rows keep pointers into
// them, and objects of one source file are initialized in the order in which they are defined.
const std::string kClass63 = "Zentor.RpLong" + std::string(63 - 13, 'x');
// One character over the limit. Its row also registers a working command below this name, so a
// look-up that accepted the name, whole, would succeed and fail the test.
const std::string kClass64 = kClass63 + "y";
// "app.exe " has 8 characters, so 119 more make 127, the longest command that must come back
// whole.
const std::string kCommand127 = "app.exe " + std::string(127 - 8, 'c');
// At 128 characters the command must be refused and not returned cut short.
const std::string kCommand128 = kCommand127 + "d";

// Both limits are tested from each side: 63 and 64 characters for the class name, 127 and 128 for
// the command. The last row shows that %SystemRoot% comes back unexpanded, like the %1 behind it.
const RegistryCase kRegistryCases[] = {
    {"missing extension", {}, ".zrptest", false, kNotRegistered},
    {"missing extension given without its dot", {}, "zrptest", false, kNotRegistered},
    {"extension without a class name", {{".zrptest", nullptr}}, ".zrptest", false, kProblem},
    {"class that does not exist", {{".zrptest", kClass}}, ".zrptest", false, kProblem},
    {"class name of 64 characters",
     {{".zrptest", kClass64.c_str()}, {kClass64 + "\\shell\\open\\command", "app.exe"}},
     ".zrptest",
     false,
     kProblem},
    {"class without shell", {{".zrptest", kClass}, {kClass, "Test"}}, ".zrptest", false, kProblem},
    {"class without the open action",
     {{".zrptest", kClass}, {"Zentor.RpTest\\shell\\edit\\command", "app.exe %1"}},
     ".zrptest",
     false,
     kNoOpen},
    {"open action without command",
     {{".zrptest", kClass}, {"Zentor.RpTest\\shell\\open", nullptr}},
     ".zrptest",
     false,
     kProblem},
    {"command of 128 characters",
     {{".zrptest", kClass}, {kCommandKey, kCommand128.c_str()}},
     ".zrptest",
     false,
     kProblem},
    {"command of 127 characters",
     {{".zrptest", kClass}, {kCommandKey, kCommand127.c_str()}},
     ".zrptest",
     true,
     kCommand127.c_str()},
    {"class name of 63 characters",
     {{".zrptest", kClass63.c_str()}, {kClass63 + "\\shell\\open\\command", "long.exe %1"}},
     ".zrptest",
     true,
     "long.exe %1"},
    {"command with the system folder variable, found without the dot",
     {{".zrptest", kClass}, {kCommandKey, "%SystemRoot%\\system32\\notepad.exe %1"}},
     "zrptest",
     true,
     "%SystemRoot%\\system32\\notepad.exe %1"},
};

TEST(RegistryLookUp, MessagesAndCommandsForEachSituation) {
  for (const RegistryCase& test : kRegistryCases) {
    SCOPED_TRACE(test.pszName);
    // One object for each row: its destructor deletes the trees of this row before the next one
    // starts.
    RegisteredClassKeys keys;
    // Set clears a tree only when a row writes to it, and the first row writes nothing. A key left
    // by an interrupted run would then make the missing extension look registered.
    keys.Forget(".zrptest");
    // Needed for the row whose class must not exist: it writes just the extension, so an old class
    // tree would turn its expected failure into a success.
    keys.Forget(kClass);
    for (const auto& [path, pszValue] : test.keys) {
      // Both names are already noted as cleared, so writing a second key below one of them does
      // not delete the first. A refused write ends the test here, since the look-up would then run
      // against half a setup.
      ASSERT_TRUE(keys.Set(path, pszValue)) << path;
    }
    CTextString command(kUnchanged);
    CTextString message;
    // Goes to the real registry, because this function takes no root key that the test could
    // replace.
    const bool bFound = GetRegisteredOpenCommand(test.pszExtension, command, message);
    EXPECT_EQ(bFound, test.bFound);
    if (test.bFound) {
      EXPECT_STREQ(command.Text(), test.pszExpected);
    } else {
      EXPECT_STREQ(message.Text(), test.pszExpected);
      // The same promise as on Linux: a failed look-up leaves the caller's command as it was.
      EXPECT_STREQ(command.Text(), kUnchanged);
    }
  }
}

#endif

}  // namespace
