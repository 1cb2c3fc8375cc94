// The fixture of the tests that start the built zentor program: a folder of
// files the test writes (a source, a directory of targets), the temporary
// folder pointed into it, and helpers that run the program and read its
// output and report.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/platform/scratch_folder.h"
#include "tests/test_system/environment.h"
#include "tests/test_system/process.h"
#include "tests/test_system/system.h"

namespace zentor_test {

namespace fs = std::filesystem;

inline constexpr auto kTimeout = std::chrono::seconds(300);

// The build gives the path of the program on the build machine.
inline std::string ProgramPath() {
  return PathForProgram(ZENTOR_PROGRAM_PATH);
}

// Text-like bytes: runs of lower-case letters between blanks and line ends,
// random enough that no stretch of a few dozen bytes occurs twice.
inline std::string TextLikeBytes(std::size_t nLength, std::uint32_t nSeed) {
  std::mt19937 random(nSeed);
  std::string strText;
  strText.reserve(nLength);
  while (strText.size() < nLength) {
    const auto nValue = static_cast<std::uint32_t>(random());
    if (nValue % 7 == 0) {
      strText += nValue % 5 == 0 ? '\n' : ' ';
    } else {
      strText += static_cast<char>('a' + (nValue >> 8) % 26);
    }
  }
  return strText;
}

// Lines of a text; on Windows the program writes its text files with CR LF.
inline std::vector<std::string> Lines(const std::string& strText, bool bCheckLineEnds = true) {
  std::vector<std::string> lines;
  std::istringstream stream(strText);
  std::string strLine;
  const bool bCrLf = std::string(kTextLineEnd) == "\r\n";
  while (std::getline(stream, strLine)) {
    if (bCrLf) {
      if (bCheckLineEnds) {
        EXPECT_TRUE(!strLine.empty() && strLine.back() == '\r') << strLine;
      }
      if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    }
    lines.push_back(strLine);
  }
  return lines;
}

inline std::vector<std::string> Split(const std::string& strLine, char cSeparator) {
  std::vector<std::string> fields;
  std::size_t nStart = 0;
  for (;;) {
    const std::size_t nEnd = strLine.find(cSeparator, nStart);
    fields.push_back(strLine.substr(nStart, nEnd - nStart));
    if (nEnd == std::string::npos) return fields;
    nStart = nEnd + 1;
  }
}

inline std::vector<std::string> Words(const std::string& strText) {
  std::vector<std::string> words;
  std::istringstream stream(strText);
  std::string strWord;
  while (stream >> strWord) words.push_back(strWord);
  return words;
}

struct ProgramRun {
  ProgramEnd end;
  std::string strOut;
  std::string strErr;
};

class ZentorProgramTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kSourceLength = 65536;

  void SetUp() override {
    m_strSource = m_folder / "source.txt";
    m_strDirectory = m_folder / "dir";
    m_strReports = m_folder / "reports";
    fs::create_directories(m_strReports);
    fs::create_directories(fs::path(m_strDirectory) / "sub");
    const std::string strSource = TextLikeBytes(kSourceLength, 1);
    WriteFile(m_strSource, strSource);
    WriteFile(fs::path(m_strDirectory) / "copy.bin", strSource);
    WriteFile(fs::path(m_strDirectory) / "Other.bin", std::string(kSourceLength, '\0'));
    WriteFile(fs::path(m_strDirectory) / "part.bin", strSource.substr(0, kSourceLength / 2));
    WriteFile(fs::path(m_strDirectory) / "tiny.bin", "0123456789");
    WriteFile(fs::path(m_strDirectory) / "sub" / "deep.bin", strSource.substr(1000, 20000));
    for (const char* pszName : TemporaryFolderVariables()) {
      const char* pszValue = std::getenv(pszName);
      m_savedVariables.emplace_back(pszName, pszValue ? pszValue : "", pszValue != nullptr);
      SetVariable(pszName, m_strReports.c_str());
    }
  }

  void TearDown() override {
    for (const auto& [strName, strValue, bSet] : m_savedVariables) {
      SetVariable(strName.c_str(), bSet ? strValue.c_str() : nullptr);
    }
  }

  // Reports without --output go to the temporary folder, which the test
  // points into its own folder through the variables that name it. A null
  // value removes the variable.
  static void SetVariable(const char* pszName, const char* pszValue) {
    if (pszValue == nullptr) {
      UnsetEnvironment(pszName);
    } else {
      SetEnvironment(pszName, pszValue);
    }
  }

  // Runs the program to its end; strInPath, when given, is its standard input.
  ProgramRun Run(const std::vector<std::string>& arguments, const std::string& strInPath = "") {
    CProgram program;
    ProgramRun run;
    if (!Start(program, arguments, strInPath)) return run;
    EXPECT_TRUE(program.Wait(kTimeout, run.end)) << "the program did not end in time";
    Collect(run);
    return run;
  }

  bool Start(CProgram& program, const std::vector<std::string>& arguments,
             const std::string& strInPath = "") {
    std::vector<std::string> command = {ProgramPath()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const bool bStarted =
        program.Start(command, m_folder / "out.txt", m_folder / "err.txt", strInPath);
    EXPECT_TRUE(bStarted) << command[0];
    return bStarted;
  }

  void Collect(ProgramRun& run) {
    run.strOut = Normalized(ReadFile(m_folder / "out.txt"));
    run.strErr = Normalized(ReadFile(m_folder / "err.txt"));
  }

  // Standard output and error with the line ends of the C library's text mode
  // undone on Windows.
  static std::string Normalized(std::string strText) {
    if (std::string(kTextLineEnd) == "\r\n") {
      strText = std::regex_replace(strText, std::regex("\r\n"), "\n");
    }
    return strText;
  }

  // Every file below the report folder.
  std::vector<std::string> ReportFiles() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(m_strReports)) {
      if (!entry.is_directory()) files.push_back(entry.path().string());
    }
    return files;
  }

  void ExpectNothingLeft(const ProgramRun& run, const std::string& strOutput = "") {
    EXPECT_EQ(run.strOut, "");
    EXPECT_TRUE(ReportFiles().empty());
    if (!strOutput.empty()) {
      EXPECT_FALSE(fs::exists(strOutput)) << strOutput;
    }
  }

  ScratchFolder m_folder;
  std::string m_strSource;
  std::string m_strDirectory;
  std::string m_strReports;
  std::vector<std::tuple<std::string, std::string, bool>> m_savedVariables;
};

// The cells of a line of the table, cut where the header's columns end: the
// numbers are aligned right under their names, File and msg left, so a name
// or message with blanks stays one cell.
inline std::vector<std::string> TableLineCells(const std::string& strHeader,
                                               const std::string& strLine) {
  std::vector<std::size_t> starts, ends;
  for (std::size_t i = 0; i < strHeader.size();) {
    const std::size_t nStart = strHeader.find_first_not_of(' ', i);
    if (nStart == std::string::npos) break;
    const std::size_t nEnd = std::min(strHeader.find(' ', nStart), strHeader.size());
    starts.push_back(nStart);
    ends.push_back(nEnd);
    i = nEnd;
  }
  const auto part = [&strLine](std::size_t nFrom, std::size_t nTo) {
    std::string strPart = nFrom < strLine.size() ? strLine.substr(nFrom, nTo - nFrom) : "";
    strPart.erase(0, std::min(strPart.find_first_not_of(' '), strPart.size()));
    strPart.erase(strPart.find_last_not_of(' ') + 1);
    return strPart;
  };
  std::vector<std::string> cells;
  if (ends.size() < 3) return cells;
  const std::string strFirst = part(0, ends[1]);  // the name, blanks, the length
  const std::size_t nBlank = strFirst.rfind(' ');
  cells.push_back(part(0, nBlank == std::string::npos ? 0 : nBlank));
  cells.push_back(nBlank == std::string::npos ? strFirst : strFirst.substr(nBlank + 1));
  for (std::size_t k = 2; k + 1 < ends.size(); ++k) cells.push_back(part(ends[k - 1], ends[k]));
  cells.push_back(part(starts.back(), std::string::npos));
  return cells;
}

// Each report row against the table line of the same target: the same cells
// in the same order once the table's two shares after cc (each "-" or a
// share) are set aside. Where the table shows "-" (not computed) the report
// holds its placeholder: an empty cell, Len 0 and cc_quick 1.0000 of a
// target never read, cc -1.0000 (and cc_quick -1.0000 of a quick pass cut
// short); a number marked partial ("*") is the report's number, and the
// table's last line then says what the mark means.
inline void ExpectTableMatchesReport(std::vector<std::string> tableLines,
                                     const std::vector<std::string>& reportLines) {
  const bool bNote = !tableLines.empty() && tableLines.back().rfind("* partial: ", 0) == 0;
  if (bNote) tableLines.pop_back();
  bool bMarked = false;
  ASSERT_GE(reportLines.size(), 9u);
  ASSERT_EQ(tableLines.size(), reportLines.size() - 8) << "header and one line per row";
  const auto setSharesAside = [](std::vector<std::string>& cells, bool bRow) {
    ASSERT_EQ(cells.size(), 12u);
    if (!bRow) {
      EXPECT_EQ(cells[3] + " " + cells[4], "src_shared tgt_shared");
    }
    for (std::size_t k = 3; k < 5 && bRow; ++k) {
      EXPECT_TRUE(std::regex_match(cells[k], std::regex(R"(-|[01]\.[0-9]{4}\*?)"))) << cells[k];
    }
    cells.erase(cells.begin() + 3, cells.begin() + 5);
  };
  std::vector<std::string> header = Words(tableLines[0]);
  setSharesAside(header, false);
  EXPECT_EQ(header, Split(reportLines[8], '\t'));
  const std::vector<std::vector<std::string>> placeholders = {
      {}, {"0"}, {"-1.0000"}, {"1.0000", "-1.0000"}, {}, {""}, {""}, {""}, {""}, {}};
  for (std::size_t i = 1; i < tableLines.size(); ++i) {
    SCOPED_TRACE(reportLines[8 + i]);
    std::vector<std::string> cells = TableLineCells(tableLines[0], tableLines[i]);
    setSharesAside(cells, true);
    const std::vector<std::string> fields = Split(reportLines[8 + i], '\t');
    ASSERT_EQ(fields.size(), cells.size());
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const std::vector<std::string>& stand = placeholders[k];
      if (cells[k] == "-" && k > 0 && k < 9) {
        EXPECT_TRUE(fields[k].empty() ||
                    std::find(stand.begin(), stand.end(), fields[k]) != stand.end())
            << "column " << k << ": " << fields[k];
      } else {
        bMarked = bMarked || (!cells[k].empty() && cells[k].back() == '*');
        EXPECT_TRUE(cells[k] == fields[k] || cells[k] == fields[k] + "*")
            << "column " << k << ": " << cells[k] << " against " << fields[k];
      }
    }
  }
  EXPECT_EQ(bNote, bMarked) << "the note goes with a partial number";
}

}  // namespace zentor_test
