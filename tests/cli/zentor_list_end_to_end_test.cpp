// The zentor program with --targets-from: the built program compares the
// paths of a list file or of standard input, in the list's order and as
// given, with --null for NUL-separated names; a list it cannot use ends the
// run before any report; and the rows do not depend on --jobs.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/zentor_program_fixture.h"
#include "tests/test_system/system.h"

namespace {

namespace fs = std::filesystem;
using zentor_test::ExpectTableMatchesReport;
using zentor_test::Lines;
using zentor_test::ProgramRun;
using zentor_test::ReadFile;
using zentor_test::Split;
using zentor_test::TextLikeBytes;
using zentor_test::WriteFile;
using zentor_test::ZentorProgramTest;

// Makes a folder the current one for its lifetime; the program started
// meanwhile takes relative paths from there.
class CCurrentFolder {
 public:
  explicit CCurrentFolder(const fs::path& folder) : m_previous(fs::current_path()) {
    fs::current_path(folder);
  }
  ~CCurrentFolder() {
    std::error_code error;
    fs::current_path(m_previous, error);
  }
  CCurrentFolder(const CCurrentFolder&) = delete;
  CCurrentFolder& operator=(const CCurrentFolder&) = delete;

 private:
  fs::path m_previous;
};

// The File column of the report's rows (after its nine header lines).
std::vector<std::string> FileColumn(const std::vector<std::string>& report) {
  std::vector<std::string> files;
  for (std::size_t i = 9; i < report.size(); ++i) files.push_back(Split(report[i], '\t')[0]);
  return files;
}

// The report's rows with the time column, which varies from run to run, left empty.
std::vector<std::string> RowsWithoutTime(const std::vector<std::string>& report) {
  std::vector<std::string> rows;
  for (std::size_t i = 9; i < report.size(); ++i) {
    std::vector<std::string> fields = Split(report[i], '\t');
    if (fields.size() > 4) fields[4].clear();
    std::string strRow;
    for (const std::string& strField : fields) strRow += strField + "\t";
    rows.push_back(strRow);
  }
  return rows;
}

class ZentorListTest : public ZentorProgramTest {
 protected:
  // The cc of dir/part.bin, the source's first half, with a window of 64
  // bytes: its covered window starts, less the window that found it, over
  // the source's windows.
  static std::string HalfCc() {
    char szHalf[16];
    std::snprintf(szHalf, sizeof szHalf, "%6.4lf",
                  (32768.0 - 64.0) / (static_cast<double>(kSourceLength) - 64.0));
    return szHalf;
  }

  std::string m_strOutput = m_folder / "report.txt";
};

TEST_F(ZentorListTest, ListFileNamesTheTargetsInItsOrderAsGiven) {
  WriteFile(m_folder / "name with blanks.bin", ReadFile(m_strSource));
  const std::string strCopy = (fs::path(m_strDirectory) / "copy.bin").string();
  WriteFile(m_folder / "list.txt", "dir/part.bin\r\n\n" + strCopy +
                                       "\nname with blanks.bin\n"
                                       "dir/missing.bin\n"
                                       "dir/tiny.bin");
  CCurrentFolder current(m_folder.Path());
  const ProgramRun run =
      Run({"--window", "64", "--output", m_strOutput, "--targets-from", "list.txt", m_strSource});
  ASSERT_TRUE(run.end.bExited);
  EXPECT_EQ(run.end.nExitStatus, 4) << "dir/missing.bin could not be compared";
  EXPECT_EQ(run.strErr,
            "zentor: cannot open dir/missing.bin: " + std::string(std::strerror(ENOENT)) +
                "\n5 targets: 4 compared, 1 failed\n");

  const std::vector<std::string> report = Lines(ReadFile(m_strOutput));
  ASSERT_EQ(report.size(), 9u + 5u);
  EXPECT_EQ(report[6], "DirectoryToCompare\t") << "the list names whole paths";
  EXPECT_EQ(report[7], "NumberOfFilesToCompare\t5");
  EXPECT_EQ(FileColumn(report),
            (std::vector<std::string>{"dir/part.bin", strCopy, "name with blanks.bin",
                                      "dir/missing.bin", "dir/tiny.bin"}));
  const std::vector<std::string> rowPatterns = {
      "[^\t]*\t32768\t" + HalfCc() + "\t.*",
      "[^\t]*\t65536\t1\\.0000\t1\\.0000\t[0-9]+\t1\t65536\t65536\t65536\\.0\t",
      "[^\t]*\t65536\t1\\.0000\t1\\.0000\t[0-9]+\t1\t65536\t65536\t65536\\.0\t",
      "[^\t]*\t0\t-1\\.0000\t.*\tUnable to open file: dir/missing\\.bin",
      "[^\t]*\t10\t0\\.0000\t.*\tFile size is less than compare window size\\."};
  for (std::size_t i = 0; i < rowPatterns.size(); ++i) {
    EXPECT_TRUE(std::regex_match(report[9 + i], std::regex(rowPatterns[i])))
        << report[9 + i] << "\nshould match\n"
        << rowPatterns[i];
  }
  const std::vector<std::string> lines = Lines(run.strOut, false);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], m_strOutput);
  ExpectTableMatchesReport({lines.begin() + 1, lines.end()}, report);
}

TEST_F(ZentorListTest, NullSeparatedNamesFromStandardInput) {
  const std::string strPart = (fs::path(m_strDirectory) / "part.bin").string();
  std::string strList = std::string("dir/copy.bin\0\0", 14) + strPart + '\0';
  std::vector<std::string> expected = {"dir/copy.bin", strPart};
  if (zentor_test::kPosixSystem) {
    // A name with a line end: only a NUL-separated list can name it; the
    // report shows the line end as '?'.
    WriteFile(m_folder / "line\nend.bin", ReadFile(m_strSource));
    strList += std::string("line\nend.bin\0", 13);
    expected.push_back("line?end.bin");
  }
  WriteFile(m_folder / "stdin.txt", strList);
  CCurrentFolder current(m_folder.Path());

  const ProgramRun run =
      Run({"--output", m_strOutput, "--null", "--targets-from", "-", "--window", "64", m_strSource},
          m_folder / "stdin.txt");
  ASSERT_TRUE(run.end.bExited);
  EXPECT_EQ(run.end.nExitStatus, 0);
  EXPECT_EQ(run.strErr, std::to_string(expected.size()) +
                            " targets: " + std::to_string(expected.size()) + " compared\n");
  const std::vector<std::string> report = Lines(ReadFile(m_strOutput));
  EXPECT_EQ(FileColumn(report), expected);
  ASSERT_EQ(report.size(), 9u + expected.size());
  EXPECT_EQ(Split(report[9], '\t')[2], "1.0000");
  EXPECT_EQ(Split(report[10], '\t')[2], HalfCc());
  if (zentor_test::kPosixSystem) {
    EXPECT_EQ(Split(report[11], '\t')[2], "1.0000");
  }

  // The same names read by lines: refused, since a path would end at its NUL.
  fs::remove(m_strOutput);
  const ProgramRun byLines =
      Run({"--output", m_strOutput, "--targets-from", "-", m_strSource}, m_folder / "stdin.txt");
  ASSERT_TRUE(byLines.end.bExited);
  EXPECT_EQ(byLines.end.nExitStatus, 1);
  EXPECT_EQ(byLines.strErr,
            "zentor: The list of targets holds a NUL byte (use --null for NUL-separated names): "
            "standard input\n");
  ExpectNothingLeft(byLines, m_strOutput);
}

TEST_F(ZentorListTest, AListThatCannotBeUsedEndsWithStatus1AndLeavesNothing) {
  // A folder cannot be read as a file on Linux, nor opened at all on Windows.
  const std::string strFolderReason =
      zentor_test::kPosixSystem ? "Is a directory" : "Permission denied";
  const std::string strMissing = m_folder / "missing.txt";
  const std::string strBlank = m_folder / "blank.txt";
  WriteFile(strBlank, "\n\r\n\n");
  struct FailureCase {
    std::string strList;
    std::string strErr;
  };
  const std::vector<FailureCase> cases = {
      {strMissing, "zentor: Unable to read the list of targets: " + strMissing +
                       " (No such file or directory)\n"},
      {m_strDirectory, "zentor: Unable to read the list of targets: " + m_strDirectory + " (" +
                           strFolderReason + ")\n"},
      {strBlank, "zentor: You must select at least one file to process.\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.strList);
    const ProgramRun run = Run({"--output", m_strOutput, "--targets-from", c.strList, m_strSource});
    ASSERT_TRUE(run.end.bExited);
    EXPECT_EQ(run.end.nExitStatus, 1);
    EXPECT_EQ(run.strErr, c.strErr);
    ExpectNothingLeft(run, m_strOutput);
  }
}

// Targets of very different lengths, so that comparisons run side by side
// end in another order than the list's.
TEST_F(ZentorListTest, RowsAreTheSameAndInListOrderWhateverTheNumberOfJobs) {
  const std::string strBig = TextLikeBytes(1 << 20, 5);
  const std::string strSource = m_folder / "big.txt";
  WriteFile(strSource, strBig);
  std::string strList;
  for (int i = 0; i < 12; ++i) {
    char szName[16];
    std::snprintf(szName, sizeof szName, "t%d.bin", i);
    const std::string strName = szName;
    const std::size_t nLength = i % 3 == 0 ? strBig.size() : static_cast<std::size_t>(4096 << i);
    WriteFile(m_folder / strName, strBig.substr(static_cast<std::size_t>(i) * 997, nLength));
    strList = strName + "\n" + strList;  // names in descending order
  }
  WriteFile(m_folder / "list.txt", strList);
  CCurrentFolder current(m_folder.Path());

  std::vector<std::string> firstRows;
  for (const char* pszJobs : {"1", "2", "5", "0"}) {
    SCOPED_TRACE(pszJobs);
    const ProgramRun run = Run({"--jobs", pszJobs, "--window", "256", "--output", m_strOutput,
                                "--targets-from", "list.txt", strSource});
    ASSERT_TRUE(run.end.bExited);
    EXPECT_EQ(run.end.nExitStatus, 0);
    EXPECT_EQ(run.strErr, "12 targets: 12 compared\n");
    const std::vector<std::string> report = Lines(ReadFile(m_strOutput));
    ASSERT_EQ(report.size(), 9u + 12u);
    EXPECT_EQ(FileColumn(report).front(), "t11.bin");
    EXPECT_EQ(FileColumn(report).back(), "t0.bin");
    const std::vector<std::string> lines = Lines(run.strOut, false);
    ASSERT_FALSE(lines.empty());
    ExpectTableMatchesReport({lines.begin() + 1, lines.end()}, report);
    if (firstRows.empty()) {
      firstRows = RowsWithoutTime(report);
    } else {
      EXPECT_EQ(RowsWithoutTime(report), firstRows);
    }
  }
}

}  // namespace
