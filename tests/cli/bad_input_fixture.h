// The fixture of the tests that give the zentor program bad inputs: each case
// names its arguments, exit status, message pattern, the rows its report must
// hold and the files that must keep their bytes; Check runs it and checks all
// of that.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/zentor_program_fixture.h"
#include "tests/test_system/files.h"
#include "tests/test_system/system.h"

namespace zentor_test {

struct Outcome {
  Outcome(std::vector<std::string> args, int nStatus, std::string err,
          std::vector<std::string> rows = {}, std::vector<std::string> unchanged = {},
          std::string report = "")
      : arguments(std::move(args)),
        nExitStatus(nStatus),
        strErr(std::move(err)),
        astrRows(std::move(rows)),
        astrUnchanged(std::move(unchanged)),
        strReport(std::move(report)) {}

  std::vector<std::string> arguments;
  int nExitStatus;
  // A pattern for the whole of standard error; with a report, the run's
  // summary line follows it.
  std::string strErr;
  std::vector<std::string> astrRows;       // patterns, each matching one row of the report
  std::vector<std::string> astrUnchanged;  // files that must keep their bytes
  std::string strReport;                   // where the report goes; empty: none is made
};

inline std::string Quoted(const std::string& strText) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(strText, special, R"(\$&)");
}

class ZentorBadInputTest : public ZentorProgramTest {
 protected:
  std::string Output() const { return m_folder / "report.txt"; }
  std::string InDirectory(const char* pszName) const {
    return (fs::path(m_strDirectory) / pszName).string();
  }
  // A list file naming the paths, one a line.
  std::string List(const std::vector<std::string>& paths) const {
    std::string strText;
    for (const std::string& strPath : paths) strText += strPath + "\n";
    const std::string strList = m_folder / "list.txt";
    WriteFile(strList, strText);
    return strList;
  }
  // The report folder that the program makes below the temporary folder.
  std::string ReportFolder() const {
    if (!kPosixSystem) return m_strReports;
    return m_strReports + "/zentor-" + std::to_string(CurrentUserId());
  }

  void Check(const char* pszWhat, const Outcome& want) {
    SCOPED_TRACE(pszWhat);
    std::map<std::string, std::string> before;
    for (const std::string& strPath : want.astrUnchanged) before[strPath] = ReadFile(strPath);
    const ProgramRun run = Run(want.arguments);
    ASSERT_TRUE(run.end.bExited) << "signal " << run.end.nSignal;
    EXPECT_EQ(run.end.nExitStatus, want.nExitStatus) << run.strErr;
    const std::string strErr =
        want.strErr + (want.strReport.empty()
                           ? ""
                           : "(zentor: no target [a-z ]*shares a stretch of [0-9]+ bytes[^\n]*\n)?"
                             "[0-9]+ targets?: [0-9]+ compared[a-z0-9, ]*"
                             "(; [0-9]+ files? left out by --filter)?\n");
    EXPECT_TRUE(std::regex_match(run.strErr, std::regex(strErr)))
        << run.strErr << "\nshould match\n"
        << strErr;
    for (const auto& [strPath, strBytes] : before) {
      EXPECT_TRUE(ReadFile(strPath) == strBytes) << strPath << " changed";
    }
    if (want.strReport.empty()) {
      EXPECT_EQ(run.strOut, "");
      return;
    }
    const std::vector<std::string> report = Lines(ReadFile(want.strReport));
    ASSERT_GE(report.size(), 9u) << want.strReport;
    for (std::size_t i = 9; i < report.size(); ++i) {
      EXPECT_EQ(Split(report[i], '\t').size(), 10u) << report[i];
    }
    for (const std::string& strRow : want.astrRows) {
      const std::regex row(strRow);
      EXPECT_TRUE(
          std::any_of(report.begin() + 9, report.end(),
                      [&](const std::string& strLine) { return std::regex_match(strLine, row); }))
          << "no row matches " << strRow;
    }
  }
};

inline const std::string kAnyTime = "[0-9]+";
inline const std::string kFullCopyRow =
    "\t65536\t1\\.0000\t1\\.0000\t" + kAnyTime + "\t1\t65536\t65536\t65536\\.0\t";

}  // namespace zentor_test
