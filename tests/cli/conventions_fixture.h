// The fixture of the command line's conventions tests: cases of arguments,
// standard input, exit status and checks run against the built program, and
// reading the report's header fields and rows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/cli/zentor_program_fixture.h"

namespace zentor_test {

// The report's header field of that name, and the report's rows (after its
// nine header lines) as fields.
inline std::string HeaderField(const std::vector<std::string>& report, const std::string& strName) {
  for (std::size_t i = 0; i < report.size() && i < 9; ++i) {
    const std::vector<std::string> fields = Split(report[i], '\t');
    if (fields[0] == strName && fields.size() > 1) return fields[1];
  }
  return "(none)";
}

inline std::vector<std::vector<std::string>> ReportRows(const std::vector<std::string>& report) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 9; i < report.size(); ++i) rows.push_back(Split(report[i], '\t'));
  return rows;
}

class ZentorConventionsTest : public ZentorProgramTest {
 protected:
  struct Case {
    const char* pszWhat;
    std::vector<std::string> arguments;
    std::string strInput;  // standard input's bytes; empty: none
    int nExitStatus;
    std::function<void(const ProgramRun&)> check;
  };

  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.pszWhat);
      for (const std::string& strFile : ReportFiles()) fs::remove(strFile);
      std::string strInPath;
      if (!c.strInput.empty()) {
        strInPath = m_folder / "input.bin";
        WriteFile(strInPath, c.strInput);
      }
      const ProgramRun run = Run(c.arguments, strInPath);
      ASSERT_TRUE(run.end.bExited);
      EXPECT_EQ(run.end.nExitStatus, c.nExitStatus) << run.strErr;
      c.check(run);
    }
  }

  // The one report the run left in the report folder, as lines.
  std::vector<std::string> OnlyReport() {
    const std::vector<std::string> files = ReportFiles();
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::vector<std::string>{} : Lines(ReadFile(files[0]));
  }

  std::string Target(const std::string& strName) const {
    return (fs::path(m_strDirectory) / strName).string();
  }
};

}  // namespace zentor_test
