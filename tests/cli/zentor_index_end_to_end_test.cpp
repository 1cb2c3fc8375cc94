// The collection index through the program: a query gives, for every file
// that shares a stretch of n bytes with the source, the row of the directory
// run, and leaves out files that share nothing; files changed, removed or
// added since the index was built are found; an update equals a fresh build;
// wrong command lines and damaged, truncated, foreign or newer indexes are
// refused.
#include <map>

#include "tests/cli/zentor_program_fixture.h"

namespace zentor_test {
namespace {

// A JSON row without its time, which differs from run to run, and its file.
std::string Untimed(const std::string& strLine) {
  return std::regex_replace(strLine, std::regex(R"("time_ms":(null|[0-9]+),)"), "");
}

std::string FileOf(const std::string& strLine) {
  std::smatch match;
  EXPECT_TRUE(std::regex_search(strLine, match, std::regex(R"re("File":"([^"]*)")re"))) << strLine;
  return match.size() > 1 ? match[1].str() : "";
}

// The row has at least one shared run.
bool Shares(const std::string& strLine) {
  return std::regex_search(strLine, std::regex(R"("nseg":[1-9])"));
}

class ZentorIndexTest : public ZentorProgramTest {
 protected:
  // A collection around the source: copies with edits, a file holding one
  // stretch of exactly n bytes of it, unrelated files, a file shorter than
  // the window, zeros, and files in a folder below. Returns the folder.
  std::string MakeCollection(const std::string& strName, std::size_t nWindow) {
    const fs::path folder = m_folder / strName;
    fs::create_directories(folder / "below");
    const std::string strBase = TextLikeBytes(30000, 7);
    m_strQuery = m_folder / (strName + "-source.txt");
    WriteFile(m_strQuery, strBase.substr(0, 12000) + "EDIT" + strBase.substr(12000, 8000) +
                              std::string(3000, '\0'));
    WriteFile(folder / "copy.txt", strBase);
    WriteFile(folder / "edited.txt",
              strBase.substr(0, 5000) + TextLikeBytes(300, 8) + strBase.substr(9000, 6000));
    WriteFile(folder / "below" / "part.txt", strBase.substr(15000, 2000));
    WriteFile(folder / "Planted.txt",
              TextLikeBytes(4000, 9) + strBase.substr(17003, nWindow) + TextLikeBytes(4000, 10));
    WriteFile(folder / "zeros.bin", std::string(5000, '\0'));
    WriteFile(folder / "tiny.txt", strBase.substr(0, nWindow - 1));
    for (int i = 0; i < 8; ++i) {
      WriteFile(folder / ("unrelated" + std::to_string(i) + ".txt"),
                TextLikeBytes(6000 + 100 * static_cast<std::size_t>(i),
                              static_cast<std::uint32_t>(20 + i)));
    }
    WriteFile(folder / "below" / "other.txt", TextLikeBytes(3000, 40));
    return folder.string();
  }

  // The JSON rows of a run, without their times.
  std::vector<std::string> JsonRows(const std::vector<std::string>& arguments) {
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.end.nExitStatus, 0) << run.strErr;
    std::vector<std::string> rows;
    for (const std::string& strLine : Lines(run.strOut, false)) rows.push_back(Untimed(strLine));
    return rows;
  }

  // The index query's rows against the directory run's: each equal to the
  // row of its file, in the same order, every sharing file among them.
  void ExpectRowsOfTheDirectoryRun(const std::vector<std::string>& indexRows,
                                   const std::vector<std::string>& directoryRows) {
    std::map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < directoryRows.size(); ++i) {
      position[FileOf(directoryRows[i])] = i;
    }
    std::size_t nLast = 0;
    std::set<std::string> listed;
    for (const std::string& strRow : indexRows) {
      const auto it = position.find(FileOf(strRow));
      ASSERT_NE(it, position.end()) << strRow;
      EXPECT_EQ(strRow, directoryRows[it->second]);
      EXPECT_GE(it->second, nLast) << "in the directory run's order";
      nLast = it->second;
      listed.insert(it->first);
    }
    for (const std::string& strRow : directoryRows) {
      if (Shares(strRow)) {
        EXPECT_EQ(listed.count(FileOf(strRow)), 1u) << strRow;
      }
    }
  }

  std::string m_strQuery;
};

TEST_F(ZentorIndexTest, RowsAreThoseOfTheDirectoryRunForEveryFileThatShares) {
  for (const std::size_t nWindow : {16u, 64u, 1000u}) {
    SCOPED_TRACE(testing::Message() << "window " << nWindow);
    const std::string strWindow = std::to_string(nWindow);
    const std::string strFolder = MakeCollection("c" + strWindow, nWindow);
    const std::string strIndex = m_folder / ("c" + strWindow + ".zidx");
    const ProgramRun build = Run({"--build-index", strIndex, "-w", strWindow, "-r", strFolder});
    ASSERT_EQ(build.end.nExitStatus, 0) << build.strErr;
    const std::vector<std::string> indexRows =
        JsonRows({"--index", strIndex, "--json", "--no-report", "-q", m_strQuery});
    const std::vector<std::string> directoryRows =
        JsonRows({"-w", strWindow, "-r", "--json", "--no-report", "-q", m_strQuery, strFolder});
    ExpectRowsOfTheDirectoryRun(indexRows, directoryRows);
    // The planted stretch of exactly n bytes is found; the unrelated files
    // are never read.
    std::set<std::string> files;
    for (const std::string& strRow : indexRows) files.insert(FileOf(strRow));
    EXPECT_EQ(files.count("Planted.txt"), 1u);
    for (const std::string& strFile : files) {
      EXPECT_EQ(strFile.find("unrelated"), std::string::npos) << strFile;
    }
    // With --list-unshared every other file gets its line, cc and shares 0.
    const std::vector<std::string> allRows = JsonRows(
        {"--index", strIndex, "--json", "--no-report", "-q", "--list-unshared", m_strQuery});
    EXPECT_EQ(allRows.size(), directoryRows.size());
    std::size_t nUnshared = 0;
    for (const std::string& strRow : allRows) {
      if (strRow.find("\"status\":\"unshared\"") == std::string::npos) continue;
      ++nUnshared;
      EXPECT_EQ(files.count(FileOf(strRow)), 0u);
      EXPECT_NE(strRow.find("\"cc\":0,\"src_shared\":0,\"tgt_shared\":0,\"cc_quick\":null"),
                std::string::npos)
          << strRow;
    }
    EXPECT_EQ(nUnshared + indexRows.size(), directoryRows.size());
    // The summary counts the files of the index.
    const ProgramRun counted = Run({"--index", strIndex, "--no-report", m_strQuery});
    EXPECT_NE(counted.strErr.find(std::to_string(directoryRows.size()) + " files in the index: " +
                                  std::to_string(indexRows.size()) + " compared"),
              std::string::npos)
        << counted.strErr;
  }
}

TEST_F(ZentorIndexTest, ChangedRemovedAndAddedFilesAreNeverAnsweredFromTheIndex) {
  const std::string strFolder = MakeCollection("stale", 64);
  const std::string strIndex = m_folder / "stale.zidx";
  ASSERT_EQ(Run({"--build-index", strIndex, "-w", "64", "-r", strFolder}).end.nExitStatus, 0);
  const fs::path folder(strFolder);
  // A candidate grown; a candidate rewritten with its size and time kept; an
  // unrelated file that now shares; a file removed; a new file that shares.
  WriteFile(folder / "copy.txt", ReadFile(folder / "copy.txt") + "more");
  const auto editedTime = fs::last_write_time(folder / "edited.txt");
  std::string strEdited = ReadFile(folder / "edited.txt");
  strEdited[100] = strEdited[100] == 'x' ? 'y' : 'x';
  WriteFile(folder / "edited.txt", strEdited);
  fs::last_write_time(folder / "edited.txt", editedTime);
  WriteFile(folder / "unrelated3.txt", ReadFile(m_strQuery).substr(0, 5000));
  fs::remove(folder / "unrelated5.txt");
  WriteFile(folder / "new.txt", ReadFile(m_strQuery).substr(2000, 3000));

  const ProgramRun run = Run({"--index", strIndex, "--json", "--no-report", m_strQuery});
  EXPECT_EQ(run.end.nExitStatus, 4) << "a missing file leaves the answer incomplete";
  const std::string strChanged = "zentor: changed since indexed, compared anew: ";
  for (const char* pszFile : {"copy.txt", "edited.txt", "unrelated3.txt"}) {
    EXPECT_NE(run.strErr.find(strChanged + (folder / pszFile).string() + "\n"), std::string::npos)
        << pszFile << "\n"
        << run.strErr;
  }
  EXPECT_NE(run.strErr.find(
                "zentor: indexed file is missing: " + (folder / "unrelated5.txt").string() + "\n"),
            std::string::npos)
      << run.strErr;
  EXPECT_NE(run.strErr.find("; 3 changed since indexed; 1 missing\n"), std::string::npos)
      << run.strErr;
  std::vector<std::string> indexRows;
  for (const std::string& strLine : Lines(run.strOut, false)) indexRows.push_back(Untimed(strLine));
  std::vector<std::string> directoryRows =
      JsonRows({"-w", "64", "-r", "--json", "--no-report", "-q", m_strQuery, strFolder});
  // The new file is not in the index until it is updated.
  std::erase_if(directoryRows, [](const std::string& s) { return FileOf(s) == "new.txt"; });
  ExpectRowsOfTheDirectoryRun(indexRows, directoryRows);

  // The update adds, refreshes and drops, and equals a fresh build. Like the
  // query's choice of files to examine, it goes by size and time: the file
  // rewritten with both kept is refreshed once its time moves.
  fs::last_write_time(folder / "edited.txt", editedTime + std::chrono::seconds(5));
  const ProgramRun update = Run({"--update-index", strIndex});
  ASSERT_EQ(update.end.nExitStatus, 0) << update.strErr;
  EXPECT_NE(update.strErr.find("1 added, 3 changed, 1 removed, 11 unchanged"), std::string::npos)
      << update.strErr;
  const std::string strFresh = m_folder / "fresh.zidx";
  ASSERT_EQ(Run({"--build-index", strFresh, "-w", "64", "-r", strFolder}).end.nExitStatus, 0);
  EXPECT_TRUE(ReadFile(strIndex) == ReadFile(strFresh)) << "the update equals a fresh build";
  ExpectRowsOfTheDirectoryRun(
      JsonRows({"--index", strIndex, "--json", "--no-report", "-q", m_strQuery}),
      JsonRows({"-w", "64", "-r", "--json", "--no-report", "-q", m_strQuery, strFolder}));
  for (const auto& entry : fs::directory_iterator(m_folder.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
        << "no temporary file is left: " << entry.path();
  }
}

// A path as it stands inside a JSON string: a backslash (Windows' folder
// separator) and a quote escaped; the tests' paths hold no control characters.
std::string JsonEscaped(const std::string& strPath) {
  std::string strOut;
  for (const char c : strPath) {
    if (c == '\\' || c == '"') strOut += '\\';
    strOut += c;
  }
  return strOut;
}

TEST_F(ZentorIndexTest, SeveralSourcesShareTheIndexAndNameTheirRows) {
  const std::string strFolder = MakeCollection("several", 64);
  const std::string strIndex = m_folder / "several.zidx";
  ASSERT_EQ(Run({"--build-index", strIndex, "-w", "64", "-r", strFolder}).end.nExitStatus, 0);
  const std::string strOther = m_folder / "other-source.txt";
  WriteFile(strOther, ReadFile(fs::path(strFolder) / "below" / "other.txt"));
  std::vector<std::string> expected;
  for (const std::string& strSource : {m_strQuery, strOther}) {
    for (const std::string& strRow :
         JsonRows({"--index", strIndex, "--json", "--no-report", "-q", strSource})) {
      expected.push_back("{\"source\":\"" + JsonEscaped(strSource) + "\"," + strRow.substr(1));
    }
  }
  EXPECT_EQ(JsonRows({"--index", strIndex, "--json", "--no-report", "-q", m_strQuery, strOther}),
            expected);
  // A list of targets indexed the same way gives the same rows, named by
  // their paths.
  const std::string strList = m_folder / "list.txt";
  WriteFile(strList, (fs::path(strFolder) / "copy.txt").string() + "\n" +
                         (fs::path(strFolder) / "unrelated1.txt").string() + "\n");
  const std::string strListIndex = m_folder / "list.zidx";
  ASSERT_EQ(
      Run({"--build-index", strListIndex, "-w", "64", "--targets-from", strList}).end.nExitStatus,
      0);
  const std::vector<std::string> listRows =
      JsonRows({"--index", strListIndex, "--json", "--no-report", "-q", m_strQuery});
  ASSERT_EQ(listRows.size(), 1u);
  ExpectRowsOfTheDirectoryRun(listRows, JsonRows({"-w", "64", "--json", "--no-report", "-q",
                                                  "--targets-from", strList, m_strQuery}));
}

TEST_F(ZentorIndexTest, WrongCommandLinesAndBadIndexesAreRefused) {
  const std::string strFolder = MakeCollection("bad", 64);
  const std::string strIndex = m_folder / "bad.zidx";
  ASSERT_EQ(Run({"--build-index", strIndex, "-w", "64", strFolder}).end.nExitStatus, 0);
  const std::string strBytes = ReadFile(strIndex);
  const auto badCopy = [&](const std::string& strName, std::string strContent) {
    const std::string strPath = m_folder / strName;
    WriteFile(strPath, strContent);
    return strPath;
  };
  std::string strDamaged = strBytes;
  strDamaged[strDamaged.size() / 2] ^= 4;
  std::string strNewer = strBytes;
  strNewer[8] = 9;
  std::string strOlder = strBytes;
  strOlder[8] = 1;
  struct Case {
    std::vector<std::string> arguments;
    int nStatus;
    std::string strMessage;
  };
  const std::string strOut = m_folder / "out.txt";
  const std::vector<Case> cases = {
      {{"--index", strIndex, "-w", "32", m_strQuery}, 2, "differs from the window of index"},
      {{"--index", strIndex, "-r", m_strQuery}, 2, "'--subfolders' does not apply"},
      {{"--index", strIndex, "--targets-from", strOut, m_strQuery}, 2, "does not apply"},
      {{"--update-index", strIndex, "-w", "64"}, 2, "the index records it"},
      {{"--update-index", strIndex, strFolder}, 2, "extra operand"},
      {{"--build-index", strIndex}, 2, "missing operand DIRECTORY"},
      {{"--build-index", strIndex, "--json", strFolder}, 2, "'--json' does not apply"},
      {{"--index", strIndex, "--build-index", strIndex, strFolder}, 2, "exclude each other"},
      {{"--index", strIndex, "-o", strOut, m_strQuery, m_strQuery}, 2, "with several SOURCEs"},
      {{"--index", strIndex}, 2, "missing operand SOURCE"},
      {{"--list-unshared", m_strQuery, strFolder}, 2, "needs '--index'"},
      {{"--index", strIndex, "--list-unshared", m_strQuery}, 2, "needs '--json'"},
      {{"--index", m_folder / "none.zidx", m_strQuery}, 1, "cannot open index"},
      {{"--index", strIndex, badCopy("short.txt", std::string(64, 'a'))},
       1,
       "Comparison window size is too big for the selected file: "},
      {{"--index", m_strQuery, m_strQuery}, 1, "is not a collection index"},
      {{"--index", badCopy("cut.zidx", strBytes.substr(0, strBytes.size() - 9)), m_strQuery},
       1,
       "is truncated"},
      {{"--index", badCopy("damaged.zidx", strDamaged), m_strQuery}, 1, "is damaged"},
      {{"--index", badCopy("newer.zidx", strNewer), m_strQuery}, 1, "newer version of zentor"},
      {{"--index", badCopy("older.zidx", strOlder), m_strQuery},
       1,
       "older version of zentor (index format version 1; this one reads version 2): build it anew"},
      {{"--update-index", badCopy("older2.zidx", strOlder)}, 1, "older version of zentor"},
      {{"--update-index", badCopy("damaged2.zidx", strDamaged)}, 1, "is damaged"},
  };
  for (const Case& c : cases) {
    std::string strCommand;
    for (const std::string& strArgument : c.arguments) strCommand += strArgument + " ";
    SCOPED_TRACE(strCommand);
    const ProgramRun run = Run(c.arguments);
    EXPECT_EQ(run.end.nExitStatus, c.nStatus) << run.strErr;
    EXPECT_NE(run.strErr.find(c.strMessage), std::string::npos) << run.strErr;
    EXPECT_EQ(run.strErr.rfind("zentor: ", 0), 0u) << run.strErr;
    EXPECT_EQ(run.strOut, "");
  }
  EXPECT_EQ(ReadFile(strIndex), strBytes) << "a refused update leaves the index as it was";
}

}  // namespace
}  // namespace zentor_test
