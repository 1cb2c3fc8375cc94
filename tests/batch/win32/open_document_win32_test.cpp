// Opening a document on Windows, against class keys that the test writes: the
// registered command is started with the document, proven by a marker file
// that it makes; the system folder variable is expanded; look-up failures are
// shown once; failed starts and overlong lines give false.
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

#include "batch/open_document.h"
#include "platform/win32/process_start.h"
#include "tests/batch/open_document_fixture.h"
#include "tests/platform/registered_class_keys.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor_test::ShownMessages;
using zentor_test::WaitForFile;

// Writes a marker file in a folder of its own below the temporary folder.
class OpenDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test programs that run at once out of each other's folder.
    m_folder = std::filesystem::temp_directory_path() /
               ("zentor-open-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(m_folder);
    ASSERT_TRUE(std::filesystem::create_directories(m_folder));
    m_keys.Forget(".zodtest");
    m_keys.Forget("Zentor.OdTest");
  }
  void TearDown() override {
    // The error code overload does not throw; a command started by the test may still be using the
    // folder at this point.
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
  }

  // The look-up takes two steps: the extension's key names a class, and the class's open key holds
  // the command line, in which %1 stands for the document.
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
  // The space in the name is deliberate: if the path reached cmd.exe unquoted, the redirection
  // would end at "marker" and the file waited for would not appear.
  const std::filesystem::path marker = m_folder / "marker one.txt";
  EXPECT_TRUE(OpenWithRegisteredProgram(marker.string().c_str(), "zodtest", m_shown.Sink()));
  EXPECT_TRUE(m_shown.messages.empty());
  // The command runs in a process of its own, so the file may appear only after the call has
  // returned.
  ASSERT_TRUE(WaitForFile(marker));
}

TEST_F(OpenDocumentTest, ExpandsTheSystemFolderVariable) {
  Register("%SystemRoot%\\system32\\cmd.exe /c echo opened> %1");
  const std::filesystem::path marker = m_folder / "marker two.txt";
  EXPECT_TRUE(OpenWithRegisteredProgram(marker.string().c_str(), ".zodtest", m_shown.Sink()));
  ASSERT_TRUE(WaitForFile(marker));
}

TEST_F(OpenDocumentTest, LookUpFailuresAreShownOnceAndGiveFalse) {
  // Each failing call has its own list, so an exact match of the list also proves that the message
  // came once.
  ShownMessages missing;
  EXPECT_FALSE(OpenWithRegisteredProgram("C:\\doc.txt", "zodtest", missing.Sink()));
  // The extension was passed without its dot, and the message shows it with one.
  EXPECT_EQ(missing.messages, std::vector<std::string>{"Extension: .zodtest is not registered."});

  ASSERT_TRUE(m_keys.Set(".zodtest", "Zentor.OdTest"));
  // Registers the class with a print command only, so the extension is found and the look-up fails
  // at the action.
  ASSERT_TRUE(m_keys.Set("Zentor.OdTest\\shell\\print\\command", "cmd.exe /c %1"));
  ShownMessages noOpen;
  EXPECT_FALSE(OpenWithRegisteredProgram("C:\\doc.txt", ".zodtest", noOpen.Sink()));
  EXPECT_EQ(noOpen.messages, std::vector<std::string>{
                                 "Extension: .zodtest is registered.  But does not have action: "
                                 "open"});
  // With no sink to show the message, the result must still be false.
  EXPECT_FALSE(OpenWithRegisteredProgram("C:\\doc.txt", ".zodtest", nullptr));
}

TEST_F(OpenDocumentTest, FailedStartsAndOverlongLinesGiveFalseWithoutMessage) {
  Register("C:\\zentor\\no-such-program.exe %1");
  EXPECT_FALSE(OpenWithRegisteredProgram("C:\\doc.txt", ".zodtest", m_shown.Sink()));

  Register("cmd.exe /c echo opened> %1");
  // The command is one that can start, and the 1100 letters alone pass the limit of 1023, so only
  // the length can make this fail.
  const std::string overlong = (m_folder / std::string(1100, 'd')).string();
  EXPECT_FALSE(OpenWithRegisteredProgram(overlong.c_str(), ".zodtest", m_shown.Sink()));
  EXPECT_TRUE(m_shown.messages.empty());
}

TEST(StartCommandLine, StartsUpTo1023CharactersAndRefusesNullAndLonger) {
  EXPECT_FALSE(zentor::StartCommandLine(nullptr));
  // "cmd.exe /c rem " is 15 characters long, so the line has exactly 1023; rem ignores the rest of
  // it.
  const std::string longest = "cmd.exe /c rem " + std::string(1023 - 15, 'x');
  EXPECT_TRUE(zentor::StartCommandLine(longest.c_str()));
  EXPECT_FALSE(zentor::StartCommandLine((longest + "x").c_str()));
}

TEST(SystemFolder, IsTheSystem32FolderOfWindows) {
  CTextString folder;
  ASSERT_TRUE(zentor::GetSystemFolder(folder));
  const std::string text = folder.Text();
  // "\system32" has 9 characters. On a shorter text the subtraction below would wrap round and
  // substr would throw.
  ASSERT_GE(text.size(), 9u);
  std::string tail = text.substr(text.size() - 9);
  for (char& c : tail) {
    // The folder's spelling may vary in case, so it is lowered first; the cast is needed because
    // tolower is undefined for negative char values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  EXPECT_EQ(tail, "\\system32");
}

}  // namespace
