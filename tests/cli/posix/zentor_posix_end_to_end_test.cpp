// The zentor program on POSIX systems: the manual written into a settings
// folder that the test chooses through XDG_CONFIG_HOME, Ctrl-C, SIGTERM and
// SIGHUP stopping a run while the rows done so far stay in the report, and a
// source whose size the system reports as 0.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/zentor_program_fixture.h"

namespace {

namespace fs = std::filesystem;
using zentor_test::CProgram;
using zentor_test::ExpectTableMatchesReport;
using zentor_test::kTimeout;
using zentor_test::Lines;
using zentor_test::ProgramRun;
using zentor_test::ReadFile;
using zentor_test::Split;
using zentor_test::TextLikeBytes;
using zentor_test::WriteFile;
using zentor_test::ZentorProgramTest;

// The manual goes into the settings folder once; an existing file is kept and
// pointed to; a settings folder that cannot be made is reported.
TEST_F(ZentorProgramTest, ManualIsWrittenOnceIntoTheSettingsFolder) {
  const std::string strConfig = m_folder / "config";
  const std::string strManual = strConfig + "/Morvane/ZentorManual.V1.3.rtf";
  const std::string strSaid = "The manual (RTF) is " + strManual + "\n";
  SetVariable("XDG_CONFIG_HOME", strConfig.c_str());
  const ProgramRun first = Run({"--manual"});
  EXPECT_EQ(first.end.nExitStatus, 0);
  EXPECT_EQ(first.strOut, strSaid);
  const std::string strWritten = ReadFile(strManual);
  EXPECT_EQ(strWritten.rfind("{\\rtf1", 0), 0u) << strWritten.substr(0, 40);
  EXPECT_NE(strWritten.find("med_seg"), std::string::npos);
  WriteFile(strManual, "kept");
  const ProgramRun again = Run({"--manual"});
  EXPECT_EQ(again.end.nExitStatus, 0);
  EXPECT_EQ(again.strOut, strSaid);
  EXPECT_EQ(ReadFile(strManual), "kept");

  WriteFile(m_folder / "not-a-folder", "x");
  SetVariable("XDG_CONFIG_HOME", (m_folder / "not-a-folder").c_str());
  const ProgramRun failed = Run({"--manual"});
  SetVariable("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(failed.end.nExitStatus, 1);
  EXPECT_EQ(failed.strOut, "");
  EXPECT_NE(failed.strErr.find("manual"), std::string::npos) << failed.strErr;
}

// Enough identical targets (copies of one file: each is compared, where
// links to one file would be compared once) that the run is still going when
// the signal arrives. Each stop signal acts as Stop; a second one ends the
// program at once. Either way the report holds the finished rows, each whole.
TEST_F(ZentorProgramTest, StopSignalsStopTheRunAndTheReportKeepsTheRowsDone) {
  constexpr int kTargets = 60;
  const std::string strBigSource = m_folder / "big.txt";
  const fs::path bigFolder = m_folder.Path() / "big";
  fs::create_directories(bigFolder);
  const std::string strBig = TextLikeBytes(1 << 20, 3);
  WriteFile(strBigSource, strBig);
  WriteFile(bigFolder / "t000.bin", strBig);
  for (int i = 1; i < kTargets; ++i) {
    char szName[32];
    std::snprintf(szName, sizeof szName, "t%03d.bin", i);
    WriteFile(bigFolder / szName, strBig);
  }
  const std::string strOutput = m_folder / "report.txt";
  struct SignalCase {
    std::vector<int> signals;  // sent one right after the other
  };
  const SignalCase cases[] = {{{SIGINT}}, {{SIGTERM}}, {{SIGHUP}}, {{SIGTERM, SIGHUP}}};
  for (const SignalCase& c : cases) {
    SCOPED_TRACE(strsignal(c.signals.back()) + std::string(c.signals.size() > 1 ? " twice" : ""));
    fs::remove(strOutput);
    CProgram program;
    ASSERT_TRUE(Start(program, {"--output", strOutput, strBigSource, bigFolder.string()}));
    // The first row is written once the source is indexed and a target compared.
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (Lines(ReadFile(strOutput), false).size() < 10 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(Lines(ReadFile(strOutput), false).size(), 10u) << "a row reaches the disk at once";
    for (int nSignal : c.signals) program.Signal(nSignal);
    ProgramRun run;
    ASSERT_TRUE(program.Wait(kTimeout, run.end));
    Collect(run);

    const std::string strReport = ReadFile(strOutput);
    ASSERT_FALSE(strReport.empty());
    EXPECT_EQ(strReport.back(), '\n') << "no row is left half written";
    const std::vector<std::string> report = Lines(strReport);
    ASSERT_GE(report.size(), 10u);
    EXPECT_LT(report.size(), 9u + kTargets) << "the run stopped early";
    EXPECT_EQ(report[7], "NumberOfFilesToCompare\t" + std::to_string(kTargets));
    for (std::size_t i = 9; i < report.size(); ++i) {
      EXPECT_EQ(Split(report[i], '\t').size(), 10u) << report[i];
    }
    if (c.signals.size() > 1) {
      // The system hands pending signals over in its own order: the one
      // that comes second ends the program.
      EXPECT_FALSE(run.end.bExited);
      EXPECT_TRUE(run.end.nSignal == c.signals[0] || run.end.nSignal == c.signals[1])
          << run.end.nSignal;
      continue;
    }
    ASSERT_TRUE(run.end.bExited) << "signal " << run.end.nSignal;
    EXPECT_EQ(run.end.nExitStatus, 3);
    const std::vector<std::string> lines = Lines(run.strOut, false);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], strOutput);
    ExpectTableMatchesReport({lines.begin() + 1, lines.end()}, report);
    // A comparison cut short says so, as the message of the run; the
    // summary counts the rows and the targets never reached.
    const std::size_t nRows = report.size() - 9;
    const bool bCut = report.back().find("Stop requested.") != std::string::npos;
    const std::size_t nCompared = bCut ? nRows - 1 : nRows;
    EXPECT_EQ(run.strErr, std::string(bCut ? "zentor: Stop requested.\n" : "") +
                              std::to_string(kTargets) + " targets: " + std::to_string(nCompared) +
                              " compared" + (bCut ? ", 1 stopped" : "") + ", " +
                              std::to_string(kTargets - nRows) + " not reached\n");
  }
}

// A file of the kernel's reports its size as 0 yet reads as text: the report
// and the HTML page both show the length the run read.
TEST_F(ZentorProgramTest, EveryOutputShowsTheSourceLengthTheRunRead) {
  const std::string strSource = "/proc/version";
  const std::size_t nLength = ReadFile(strSource).size();
  if (nLength <= 16 || fs::file_size(strSource) != 0) GTEST_SKIP() << "no such file here";
  const std::string strReport = m_folder / "r.txt";
  const std::string strPage = m_folder / "page.html";
  const ProgramRun run = Run({"--quiet", "--window", "16", "--output", strReport, "--html", strPage,
                              strSource, m_strDirectory});
  EXPECT_EQ(run.end.nExitStatus, 0) << run.strErr;
  const std::vector<std::string> report = Lines(ReadFile(strReport));
  ASSERT_GT(report.size(), 5u);
  EXPECT_EQ(report[5], "SourceFileToCompareLen\t" + std::to_string(nLength));
  const std::string strSize = "<dt>Size</dt><dd>" + std::to_string(nLength) + " bytes</dd>";
  EXPECT_NE(ReadFile(strPage).find(strSize), std::string::npos) << strSize;
}

}  // namespace
