// Settings file access through GetProfileText and WriteProfileText: the same
// expectations on Windows (the system's profile calls) and on Linux (our own
// reader and writer), and on Linux the guarantees of the file rewrite.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/scratch_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using zentor::GetProfileText;
using zentor::WriteProfileText;
using zentor_test::ReadFile;
using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

// Fixture for the tests below. Googletest builds a new object for each test, so each starts with a
// scratch folder of its own and a settings path at which nothing exists yet. Tests store through
// Write, ask back through Read and look at the raw text through FileLines, which shows layout
// faults that a read alone would hide.
class ProfileTest : public ::testing::Test {
 protected:
  // Reads a key with a buffer of the given size; the result count must agree
  // with the text.
  std::string Read(const char* pszSection, const char* pszKey, const char* pszDefault = "dflt",
                   unsigned long nSize = 1023) {
    // Filled with '#' and not with zeros, so the terminator that ends strValue must have been
    // written by GetProfileText; a missing one would otherwise go unnoticed.
    std::vector<char> buffer(nSize + 1, '#');
    const unsigned long nCount =
        GetProfileText(pszSection, pszKey, pszDefault, buffer.data(), nSize, m_strFile.c_str());
    const std::string strValue(buffer.data());
    // The count leaves out the terminator: "*.*" gives 3. EXPECT is needed here because a failing
    // ASSERT returns without a value, which does not compile in a method that returns a string.
    EXPECT_EQ(nCount, strValue.size()) << strValue;
    return strValue;
  }

  // Nulls are passed on as they are: a null pszValue removes the key, a null pszKey the whole
  // section.
  bool Write(const char* pszSection, const char* pszKey, const char* pszValue) {
    return WriteProfileText(pszSection, pszKey, pszValue, m_strFile.c_str());
  }

  // The lines of the file that are not blank, without their line ends.
  std::vector<std::string> FileLines() {
    std::vector<std::string> lines;
    std::string strLine;
    for (char c : ReadFile(m_strFile)) {
      // Dropping the CR makes CR LF and LF files give the same lines, so one expectation serves
      // both platforms.
      if (c == '\r') continue;
      if (c != '\n') {
        strLine += c;
      } else if (!strLine.empty()) {
        lines.push_back(strLine);
        strLine.clear();
      }
    }
    // A last line without a line end has not been stored by the loop yet.
    if (!strLine.empty()) lines.push_back(strLine);
    return lines;
  }

  // Must be declared before m_strFile, whose initializer uses it; members are initialized in the
  // order of their declaration.
  ScratchFolder m_folder;
  std::string m_strFile = m_folder / "ZentorDlg.ini";
};

using Lines = std::vector<std::string>;

TEST_F(ProfileTest, MissingFileGivesTheDefault) {
  EXPECT_EQ(Read("Settings", "Filter", "*.*"), "*.*");
  EXPECT_EQ(Read("Settings", "Directory", nullptr), "");
  EXPECT_EQ(Read("Settings", "Directory", "1000  "), "1000") << "trailing blanks are dropped";
  // Reading must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(m_strFile));
}

TEST_F(ProfileTest, FreshFileHoldsKeysInWriteOrder) {
  // The names are deliberately out of alphabetical order (ComparisonWindowSize follows
  // SubFolders), so a writer that sorted its keys would fail the comparison.
  const char* kKeys[][2] = {
      {"Directory", "C:\\data"}, {"FileToCompare", "C:\\a.bin"},   {"Filter", "*.*"},
      {"SubFolders", "TRUE"},    {"ComparisonWindowSize", "1000"}, {"QuickFilter", "0"}};
  for (const auto& key : kKeys) ASSERT_TRUE(Write("Settings", key[0], key[1]));
  EXPECT_EQ(FileLines(),
            (Lines{"[Settings]", "Directory=C:\\data", "FileToCompare=C:\\a.bin", "Filter=*.*",
                   "SubFolders=TRUE", "ComparisonWindowSize=1000", "QuickFilter=0"}));
  for (const auto& key : kKeys) EXPECT_EQ(Read("Settings", key[0]), key[1]);
}

TEST_F(ProfileTest, RewrittenKeyKeepsItsLineAndNewKeysEndTheirSection) {
  ASSERT_TRUE(Write("Settings", "Directory", "one"));
  ASSERT_TRUE(Write("Settings", "Filter", "*.txt"));
  ASSERT_TRUE(Write("Other", "Key", "x"));
  // Replaces the value in the first line of the section, although two other lines have been
  // written since.
  ASSERT_TRUE(Write("Settings", "Directory", "two"));
  // The new key belongs after Filter. Appended to the end of the file it would land under [Other]
  // and be lost to readers of Settings.
  ASSERT_TRUE(Write("Settings", "QuickFilter", "0.5"));
  EXPECT_EQ(FileLines(), (Lines{"[Settings]", "Directory=two", "Filter=*.txt", "QuickFilter=0.5",
                                "[Other]", "Key=x"}));
}

TEST_F(ProfileTest, NamesMatchWithoutRegardToCase) {
  ASSERT_TRUE(Write("Settings", "SubFolders", "TRUE"));
  EXPECT_EQ(Read("SETTINGS", "subfolders"), "TRUE");
  // Must find the existing line. A comparison that minded case would add a second section, and the
  // file would have four lines instead of two.
  ASSERT_TRUE(Write("settings", "SUBFOLDERS", "FALSE"));
  EXPECT_EQ(Read("Settings", "SubFolders"), "FALSE");
  EXPECT_EQ(FileLines().size(), 2u) << "one section and one key";
}

TEST_F(ProfileTest, MissingSectionOrKeyGivesTheDefault) {
  ASSERT_TRUE(Write("Settings", "Directory", "x"));
  EXPECT_EQ(Read("Settings", "Filter", "*.*"), "*.*");
  EXPECT_EQ(Read("Other", "Directory", "d"), "d");
  EXPECT_EQ(Read("Settings", "Directory", "d"), "x");
}

TEST_F(ProfileTest, ValuesAreCutToTheBufferSize) {
  // Longer than the largest buffer used below, so the cut comes from the buffer size and not from
  // the end of the value.
  const std::string strLong(1500, 'v');
  ASSERT_TRUE(Write("Settings", "Directory", strLong.c_str()));
  // One byte of the size goes to the terminator: 1023 leaves 1022 characters, 9 leaves 8, and 1
  // leaves an empty string.
  EXPECT_EQ(Read("Settings", "Directory", "", 1023), std::string(1022, 'v'));
  EXPECT_EQ(Read("Settings", "Directory", "", 9), std::string(8, 'v'));
  EXPECT_EQ(Read("Settings", "Directory", "", 1), "");
  // The default is cut by the same rule: the nine letters of FALSEHOOD lose their last one.
  EXPECT_EQ(Read("Settings", "Missing", "FALSEHOOD", 9), "FALSEHOO");
}

TEST_F(ProfileTest, NullFileReadsTheDefaultAndWritesNothing) {
  char szBuffer[16] = "#";
  EXPECT_EQ(GetProfileText("Settings", "Filter", "*.*", szBuffer, sizeof szBuffer, nullptr), 3u);
  EXPECT_STREQ(szBuffer, "*.*");
  EXPECT_FALSE(WriteProfileText("Settings", "Filter", "*.txt", nullptr));
  // Reading again shows that the refused write left no value behind that a later call without a
  // file name could pick up.
  EXPECT_EQ(GetProfileText("Settings", "Filter", "*.*", szBuffer, sizeof szBuffer, nullptr), 3u);
}

TEST_F(ProfileTest, NoBufferGetsNothing) {
  ASSERT_TRUE(Write("Settings", "Filter", "*.txt"));
  char szBuffer[4] = "#";
  // With size 0 there is no room even for a terminator, so the '#' must survive. The key exists,
  // so the 0 does not come from a missing value.
  EXPECT_EQ(GetProfileText("Settings", "Filter", "", szBuffer, 0, m_strFile.c_str()), 0u);
  EXPECT_EQ(szBuffer[0], '#');
  EXPECT_EQ(GetProfileText("Settings", "Filter", "", nullptr, 4, m_strFile.c_str()), 0u);
}

TEST_F(ProfileTest, NullValueRemovesTheKeyAndNullKeyTheSection) {
  ASSERT_TRUE(Write("Settings", "Directory", "d"));
  ASSERT_TRUE(Write("Settings", "Filter", "f"));
  ASSERT_TRUE(Write("Other", "Key", "k"));
  ASSERT_TRUE(Write("Settings", "Directory", nullptr));
  EXPECT_EQ(FileLines(), (Lines{"[Settings]", "Filter=f", "[Other]", "Key=k"}));
  // Takes the header and the remaining key along, up to the next header; [Other] stays.
  ASSERT_TRUE(Write("Settings", nullptr, nullptr));
  EXPECT_EQ(FileLines(), (Lines{"[Other]", "Key=k"}));
  EXPECT_EQ(Read("Settings", "Filter", "gone"), "gone");
}

TEST_F(ProfileTest, ReadsHandWrittenFiles) {
  // Directory stands in both sections, the wrong one first, so a reader that ignored headers would
  // return "wrong". Blanks surround the header, the key and the value, and the value of Filter
  // holds an equals sign itself, so the split must be at the first one: "Filter" and "a=b".
  WriteFile(m_strFile,
            "; settings written by hand\r\n"
            "[Other]\r\n"
            "Directory=wrong\r\n"
            "\r\n"
            "  [ Settings ]  \r\n"
            "Directory  =  C:\\my data  \r\n"
            "Filter=a=b\r\n"
            "Empty=\r\n");
  EXPECT_EQ(Read("Settings", "Directory"), "C:\\my data");
  EXPECT_EQ(Read("Settings", "Filter"), "a=b");
  // A key with nothing after its '=' counts as present; were it taken for missing, the result
  // would be "dflt".
  EXPECT_EQ(Read("Settings", "Empty"), "");
  EXPECT_EQ(Read("Other", "Directory"), "wrong");
}

TEST_F(ProfileTest, RefusesEntriesThatWouldBreakTheLayout) {
  ASSERT_TRUE(Write("Settings", "Directory", "safe"));
  // A line break in a value or a name would add a line of its own to the file. An '=' in a key
  // would move the split, so "Dir=ectory=x" would read back as key Dir, and a ']' would end the
  // section name early at "Sett".
  EXPECT_FALSE(Write("Settings", "Directory", "two\nlines"));
  EXPECT_FALSE(Write("Settings", "Directory", "two\rlines"));
  EXPECT_FALSE(Write("Settings", "Dir\nInjected", "x"));
  EXPECT_FALSE(Write("Settings", "Dir=ectory", "x"));
  EXPECT_FALSE(Write("Sett]ings", "Directory", "x"));
  EXPECT_FALSE(Write(nullptr, "Directory", "x"));
  // A refusal must come before the file is touched: the earlier value is still there and nothing
  // was added.
  EXPECT_EQ(FileLines(), (Lines{"[Settings]", "Directory=safe"}));
}

#ifndef _WIN32
TEST_F(ProfileTest, RewriteLeavesNoTemporaryFileAndKeepsTheMode) {
  ASSERT_TRUE(Write("Settings", "Directory", "one"));
  // The change below replaces the file by a new one, which gets these permissions only if the
  // writer carries them over.
  ASSERT_EQ(chmod(m_strFile.c_str(), 0640), 0);
  ASSERT_TRUE(Write("Settings", "Directory", "two"));
  struct stat st {};
  ASSERT_EQ(stat(m_strFile.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777u, 0640u);
  int nEntries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
    ++nEntries;
  }
  // The one entry is the settings file; a second would be a temporary file left over from the
  // rewrite.
  EXPECT_EQ(nEntries, 1);
}

TEST_F(ProfileTest, UnchangedValueDoesNotRewriteTheFile) {
  ASSERT_TRUE(Write("Settings", "Directory", "same"));
  struct stat before {};
  ASSERT_EQ(stat(m_strFile.c_str(), &before), 0);
  // Names in another case with the same value still count as unchanged.
  ASSERT_TRUE(Write("settings", "directory", "same"));
  struct stat after {};
  ASSERT_EQ(stat(m_strFile.c_str(), &after), 0);
  // The same inode number means the file was not replaced. In a replacement the old and the new
  // file exist side by side for a moment, so their numbers differ, which the second half of the
  // test relies on.
  EXPECT_EQ(after.st_ino, before.st_ino);
  ASSERT_TRUE(Write("Settings", "Directory", "changed"));
  ASSERT_EQ(stat(m_strFile.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "a change replaces the file in one step";
}

TEST_F(ProfileTest, LinkedSettingsFileStaysALink) {
  const std::string strTarget = m_folder / "real.ini";
  WriteFile(strTarget, "[Settings]\nDirectory=old\n");
  std::filesystem::create_symlink(strTarget, m_strFile);
  ASSERT_TRUE(Write("Settings", "Directory", "new"));
  // Putting the new file at the path of the link itself would turn the link into a plain file and
  // leave real.ini with the old value.
  EXPECT_TRUE(std::filesystem::is_symlink(m_strFile));
  EXPECT_EQ(ReadFile(strTarget), "[Settings]\nDirectory=new\n");
}

TEST_F(ProfileTest, FailsAndCreatesNothingInAMissingFolder) {
  // Write takes its path from this member, so pointing it elsewhere is enough.
  m_strFile = m_folder / "missing/ZentorDlg.ini";
  EXPECT_FALSE(Write("Settings", "Directory", "x"));
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "missing"));
}

TEST_F(ProfileTest, UnreadableFileIsNotOverwritten) {
  // Reading a folder fails even for root, whom permission bits would not stop. The writer must not
  // treat that failure as an empty file and put a new one in its place.
  std::filesystem::create_directory(m_strFile);  // a folder where the file should be
  EXPECT_FALSE(Write("Settings", "Directory", "x"));
  EXPECT_TRUE(std::filesystem::is_directory(m_strFile));
}
#endif

}  // namespace
