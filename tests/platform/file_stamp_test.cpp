// File stamps: a stamper that holds the last file's folder open answers as
// examining each file by its whole path does, across folders, for missing
// files and folders, for things that are no regular file, and after a file
// changed between two examinations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/mapped_file.h"
#include "tests/platform/scratch_folder.h"

namespace {

using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

struct Seen {
  bool bFound = false;
  zentor::FileStamp stamp;
  bool operator==(const Seen&) const = default;
};

Seen ByPath(const std::string& strPath) {
  Seen seen;
  seen.bFound = zentor::GetFileStamp(strPath.c_str(), seen.stamp);
  return seen;
}

TEST(FileStamperTest, AnswersAsThePathDoesFileAfterFile) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder / "a/inner");
  std::filesystem::create_directories(folder / "b");
  WriteFile(folder / "a/one", "1");
  WriteFile(folder / "a/two", "22");
  WriteFile(folder / "a/inner/three", "333");
  WriteFile(folder / "b/four", "4444");
  WriteFile(folder / "top", "55555");
  // In the order an index may hold them: a folder's files in a row, a
  // subfolder between them, a return to an earlier folder, and names that are
  // missing, in a missing folder, a folder, or below a file.
  const std::vector<std::string> astrPaths = {
      folder / "a/one",   folder / "a/inner/three", folder / "a/two",    folder / "a/gone",
      folder / "a/inner", folder / "b/four",        folder / "c/absent", folder / "a/one/below",
      folder / "a/two",   folder / "top",           folder / "b/four",
  };
  zentor::CFileStamper stamper;
  for (const std::string& strPath : astrPaths) {
    Seen seen;
    seen.bFound = stamper.Stamp(strPath.c_str(), seen.stamp);
    EXPECT_EQ(seen, ByPath(strPath)) << strPath;
  }
  EXPECT_TRUE(ByPath(folder / "b/four").bFound);
  EXPECT_EQ(ByPath(folder / "b/four").stamp.nSize, 4u);
  EXPECT_FALSE(ByPath(folder / "a/inner").bFound);

  // A file rewritten, and one made, while the stamper holds their folder.
  Seen before;
  before.bFound = stamper.Stamp((folder / "b/four").c_str(), before.stamp);
  WriteFile(folder / "b/four", "longer now");
  WriteFile(folder / "b/five", "5");
  Seen after;
  after.bFound = stamper.Stamp((folder / "b/four").c_str(), after.stamp);
  EXPECT_EQ(after.stamp.nSize, 10u);
  EXPECT_EQ(after, ByPath(folder / "b/four"));
  Seen made;
  made.bFound = stamper.Stamp((folder / "b/five").c_str(), made.stamp);
  EXPECT_TRUE(made.bFound);
  EXPECT_EQ(made.stamp.nSize, 1u);
}

}  // namespace
