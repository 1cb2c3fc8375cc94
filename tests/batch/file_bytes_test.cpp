// Reading a file whole: the bytes it holds when it is read, whatever length
// it reported when opened (a file that grew or shrank in between, a
// pseudo-file that reports none).
#include "batch/file_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/scratch_folder.h"
#include "tests/test_system/system.h"

namespace {

using zentor::CFileBytes;
using zentor::FileRead;
using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

std::string Text(const CFileBytes& file) {
  return std::string(reinterpret_cast<const char*>(file.Bytes()), file.Length32());
}

std::string Pattern(std::size_t nLength) {
  std::string strText(nLength, '\0');
  for (std::size_t i = 0; i < nLength; ++i) strText[i] = static_cast<char>('a' + i * 7 % 26);
  return strText;
}

struct ReadCase {
  const char* pszWhat;
  std::string strBefore;  // the file when opened
  std::string strAfter;   // the file when read
};

TEST(FileBytes, ReadsWhatTheFileHoldsWhenRead) {
  const ReadCase cases[] = {
      {"empty", "", ""},
      {"as long as it said", Pattern(100000), Pattern(100000)},
      {"grown from nothing", "", Pattern(70000)},
      {"grown past twice its length", Pattern(1000), Pattern(1000) + Pattern(150000)},
      {"shrunk", Pattern(5000), Pattern(10)},
  };
  ScratchFolder folder;
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    const std::string strPath = folder / "file.bin";
    WriteFile(strPath, c.strBefore);
    CFileBytes file;
    ASSERT_TRUE(file.Open(strPath.c_str()));
    EXPECT_EQ(file.Length(), c.strBefore.size());
    WriteFile(strPath, c.strAfter);
    ASSERT_TRUE(file.Allocate());
    ASSERT_EQ(file.Read(), FileRead::kRead);
    EXPECT_EQ(file.Length(), c.strAfter.size());
    EXPECT_TRUE(Text(file) == c.strAfter);
  }
}

// Linux's pseudo-files report a length of 0.
TEST(FileBytes, PseudoFileThatReportsNoLengthIsReadToItsEnd) {
  if (!zentor_test::kPosixSystem) GTEST_SKIP() << "no pseudo-files here";
  CFileBytes file;
  ASSERT_TRUE(file.Open("/proc/self/status"));
  EXPECT_EQ(file.Length(), 0u);
  ASSERT_TRUE(file.Allocate());
  ASSERT_EQ(file.Read(), FileRead::kRead);
  EXPECT_EQ(Text(file).rfind("Name:", 0), 0u) << Text(file).substr(0, 40);
}

}  // namespace
