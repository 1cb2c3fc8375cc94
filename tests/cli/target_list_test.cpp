// The list of targets: splitting by lines and by NUL bytes, and reading a
// list file, with what goes wrong on the way.
#include "cli/target_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/scratch_folder.h"
#include "tests/test_system/system.h"

namespace {

using zentor::cli::ReadTargetList;
using zentor::cli::SplitTargetList;
using zentor_test::ScratchFolder;
using zentor_test::WriteFile;

using Paths = std::vector<std::string>;

// The text is a std::string and not a C string, since the NUL-separated cases hold zero bytes that
// would end a C string early.
struct SplitCase {
  const char* pszName;
  std::string strText;
  bool bNullSeparated;
  Paths expected;
};

// Splitting by lines removes one CR directly before the line end and nothing else: "a\r\r\n" gives
// "a\r", and the CR inside "b\rc" stays. Order, blanks and repeated paths are kept, while empty
// entries are dropped in both modes.
TEST(SplitTargetList, TableOfCases) {
  using namespace std::string_literals;
  // The s suffix on the NUL cases keeps the literal's full length; without it the string would
  // stop at its first zero byte.
  const std::vector<SplitCase> cases = {
      {"lines in the list's order", "b\na/c\n./a\n", false, {"b", "a/c", "./a"}},
      {"last line without a line end", "b\na", false, {"b", "a"}},
      {"CR LF line ends", "b\r\na\r\n", false, {"b", "a"}},
      {"only the CR before the line end goes", "a\r\r\nb\rc\n", false, {"a\r", "b\rc"}},
      {"empty lines and lone CRs left out", "\n\na\n\r\n\nb\n\n", false, {"a", "b"}},
      {"blanks and tabs are part of a path", " a \n\tb\n", false, {" a ", "\tb"}},
      {"a path twice is kept twice", "a\na\n", false, {"a", "a"}},
      {"empty text", "", false, {}},
      {"NUL-separated", "b\0a\0c"s, true, {"b", "a", "c"}},
      {"NUL-separated: line ends and CRs are kept", "x\ny\0z\r\0"s, true, {"x\ny", "z\r"}},
      {"NUL-separated: empty names left out", "\0\0a\0\0"s, true, {"a"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    Paths paths;
    EXPECT_TRUE(SplitTargetList(c.strText, c.bNullSeparated, paths));
    EXPECT_EQ(paths, c.expected);
  }
}

// No path can hold a NUL byte, so one found while reading by lines shows that the list was written
// for the other mode. It is refused instead of giving a wrong path such as "b\0c".
TEST(SplitTargetList, RefusesANulByteInALine) {
  using namespace std::string_literals;
  Paths paths;
  EXPECT_FALSE(SplitTargetList("a\nb\0c\0"s, false, paths)) << "NUL-separated names read by lines";
}

// The same paths and message variables serve all the steps, so later reads start with what earlier
// ones left behind.
TEST(ReadTargetList, ReadsAFileAndNamesTheOneItCannotRead) {
  ScratchFolder folder;
  const std::string strList = folder / "list.txt";
  WriteFile(strList, "one\r\ntwo\n\nthree");
  Paths paths;
  std::string strMessage;
  ASSERT_TRUE(ReadTargetList(strList, false, paths, strMessage)) << strMessage;
  EXPECT_EQ(paths, (Paths{"one", "two", "three"}));

  // The system's reason follows the path; a folder cannot be read as a file
  // on Linux, nor opened at all on Windows.
  const char* pszFolderReason = zentor_test::kPosixSystem ? "Is a directory" : "Permission denied";
  const std::pair<std::string, std::string> cases[] = {
      {folder / "missing.txt", "No such file or directory"},
      {folder.Path().string(), pszFolderReason}};
  for (const auto& [strBad, strReason] : cases) {
    SCOPED_TRACE(strBad);
    EXPECT_FALSE(ReadTargetList(strBad, false, paths, strMessage));
    EXPECT_EQ(strMessage, "Unable to read the list of targets: " + strBad + " (" + strReason + ")");
  }

  const std::string strNulList = folder / "separated.txt";
  // The explicit length of 4 takes in both NUL bytes; the plain literal would write just "a".
  WriteFile(strNulList, std::string("a\0b\0", 4));
  // A marker that shows whether a failed read touched the caller's list. The successful read
  // further down must replace it, not add to it.
  paths = {"kept"};
  EXPECT_FALSE(ReadTargetList(strNulList, false, paths, strMessage));
  EXPECT_NE(strMessage.find("use --null"), std::string::npos) << strMessage;
  EXPECT_EQ(paths, Paths{"kept"}) << "a refused list leaves the paths alone";
  ASSERT_TRUE(ReadTargetList(strNulList, true, paths, strMessage)) << strMessage;
  EXPECT_EQ(paths, (Paths{"a", "b"}));
}

// A list past its bounds is refused as soon as it passes them, whether a
// name or a block ends there, and says the bounds; names across the reader's
// blocks come whole.
TEST(ReadTargetList, BoundedInBytesAndNames) {
  ScratchFolder folder;
  // Small bounds, 1 MiB and 3 names, make the limits reachable with short lists.
  const zentor::cli::TargetListLimits limits{1, 3};
  const std::string strTooLong = "The list of targets is too long (more than 1 MiB or 3 names): ";
  const std::string strLongName(100000, 'n');  // longer than a block of the reader
  // Both bounds are inclusive: three names pass and a fourth is refused, even when the text ends
  // without closing it. The byte bound counts the raw text, so 1048576 NUL bytes pass with no
  // names at all, while one byte more is refused although it adds no name either.
  const struct {
    const char* pszWhat;
    std::string strText;
    bool bNullSeparated;
    bool bRead;
    Paths expected;
  } cases[] = {
      {"three names", "a\nb\nc", false, true, {"a", "b", "c"}},
      {"a name across blocks", "a\n" + strLongName + "\nb\n", false, true, {"a", strLongName, "b"}},
      {"four names", "a\nb\nc\nd\n", false, false, {}},
      {"four names, the last without its end", std::string("a\0b\0c\0d", 7), true, false, {}},
      {"exactly 1 MiB of empty names", std::string(1 << 20, '\0'), true, true, {}},
      {"one byte more", std::string((1 << 20) + 1, '\n'), false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    // Every case overwrites the same list file, whereas the paths and the message start afresh, so
    // an empty message after a good read is not left over from another case.
    const std::string strList = folder / "list.txt";
    WriteFile(strList, c.strText);
    Paths paths = {"kept"};
    std::string strMessage;
    EXPECT_EQ(ReadTargetList(strList, c.bNullSeparated, paths, strMessage, limits), c.bRead);
    EXPECT_EQ(paths, c.bRead ? c.expected : Paths{"kept"});
    EXPECT_EQ(strMessage, c.bRead ? "" : strTooLong + strList);
  }
}

}  // namespace
