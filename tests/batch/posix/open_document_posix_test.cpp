// Opening a document on Linux, against a desktop registration that the test
// writes (MIME type, association, desktop entry): the registered program is
// started with the document as one argument, proven by a marker file that it
// makes; look-up failures are shown once; failed starts give false.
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
#include "platform/posix/process_start.h"
#include "tests/batch/open_document_fixture.h"
#include "tests/platform/registered_xdg_tree.h"

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor_test::ShownMessages;
using zentor_test::WaitForFile;

// A file that cannot be opened reads as an empty text without an error, so callers first wait
// until the marker exists.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each test gets a new fixture object, and with it a new tree and an empty message list. SetUp
// registers the extension up to the name of the desktop entry but does not write the entry; a test
// adds it with RegisterExec or leaves it out to get a failed look-up.
class OpenDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_tree.IsReady());
    for (const char* pszName : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
                                "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP"}) {
      const char* pszValue = std::getenv(pszName);
      // The value is copied into a string because a later setenv may invalidate what getenv
      // returned. The flag keeps an unset variable apart from one set to an empty text, which
      // TearDown has to restore differently.
      m_saved.push_back({pszName, pszValue != nullptr, pszValue != nullptr ? pszValue : ""});
    }
    // This comes after the loop above, so that the saved values are the ones from before the test.
    m_tree.Export();
    // The first link of the chain: a file name pattern gives the MIME type, with 50 as its weight.
    // The next file leads from that type to zentor-open.desktop, so the type and the entry's name
    // must be spelled alike in all the places that use them.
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
  // This also runs when SetUp stopped at its first assertion; the list is then empty and the
  // environment is left alone.
  void TearDown() override {
    for (const Saved& saved : m_saved) {
      if (saved.bSet) {
        setenv(saved.name.c_str(), saved.value.c_str(), 1);
      } else {
        unsetenv(saved.name.c_str());
      }
    }
  }

  // The text goes into the entry as it is, so callers add the quotes that a program path with
  // blanks needs. The file name is fixed, and a later call in the same test replaces the earlier
  // registration.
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
  // The extension is passed by itself and decides the look-up; the document's own name ends in
  // .txt. It is given without a dot here and with one in the next test, and both must work.
  EXPECT_TRUE(OpenWithRegisteredProgram(document.c_str(), "ztopen", m_shown.Sink()));
  EXPECT_TRUE(m_shown.messages.empty());
  ASSERT_TRUE(WaitForFile(document + ".ran"));
  // The script writes "$#" first, so the 2 proves that the blanks and quotes in the name did not
  // split it into more arguments.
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
    // Removes the entry of the case before, so a case with a null Exec text really has none.
    // Removing a file that is not there is no error.
    std::filesystem::remove(m_tree.Path("data-a/applications/zentor-open.desktop"));
    // Null writes no entry at all, while an empty text writes one whose Exec key has no value; the
    // two lead to different messages.
    if (test.pszExec != nullptr) {
      RegisterExec(test.pszExec);
    }
    ShownMessages shown;
    EXPECT_FALSE(OpenWithRegisteredProgram("/tmp/doc.txt", test.pszExtension, shown.Sink()));
    // Comparing the whole list checks the text and also that it was shown exactly once.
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
  // The name alone is longer than the 1023 characters allowed, so the open fails although the
  // registered script exists.
  const std::string document = m_tree.Path(std::string(1100, 'd'));
  EXPECT_FALSE(OpenWithRegisteredProgram(document.c_str(), ".ztopen", m_shown.Sink()));
  // One sink served all three calls, so this covers each of them: a failed start is silent, unlike
  // a failed look-up.
  EXPECT_TRUE(m_shown.messages.empty());
}

TEST(StartProgram, RefusesAnEmptyVectorAndMissingPrograms) {
  EXPECT_FALSE(zentor::StartProgram({}));
  EXPECT_FALSE(zentor::StartProgram({""}));
  // The failure must come back from the call itself, not only from a child process that ends
  // later.
  EXPECT_FALSE(zentor::StartProgram({"/nonexistent/zentor-program", "x"}));
}

}  // namespace
