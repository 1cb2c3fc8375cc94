// The fixture of the end-to-end test. Each test starts Zentor.exe afresh with
// no settings file, drives its main window and ends it through the close box. The steps that
// several tests share live here: entering a job as a user would, pressing Run and watching the
// window while the run goes on, and finding the report, the settings file and the record of the
// ".xls" stand-in.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/remote_dialog.h"
#include "tests/e2e/test_data.h"

// The six inputs of the main window, as typed.
struct JobInputs {
  std::string strSource;
  std::string strDirectory;
  std::string strFilter = "*.bin";
  bool bSubFolders = false;
  std::string strWindowSize = "16";
  std::string strQuickFilter = "0";
};

// What was seen while a run went on.
struct RunWatch {
  int nRunningLooks = 0;                 // looks at the window with a status text
  std::vector<std::string> statuses;     // the status texts, each change once
  std::vector<std::string> wrongStates;  // controls that did not fit the running state
  HWND hMessageBox = nullptr;            // the watch stops when a message box appears
  bool bEnded = false;                   // the window came back to its idle state
};

// How the program ended after its close box was pressed.
struct ProgramEnd {
  bool bEnded = false;
  DWORD dwExitCode = 0;
  std::vector<std::string> messageBoxes;  // texts of the boxes closed on the way
};

class ZentorWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  static const TestData& Data() { return s_data; }
  // The job every test starts from: the source, the targets folder, *.bin.
  static JobInputs BaseJob();
  static std::string TargetPath(const std::string& strEntry);

  // Starts the program (the settings file is kept) and waits for its window.
  void StartProgram();
  // Sets the inputs as a user would and waits for the list to show the names.
  void EnterJob(const JobInputs& job, const std::vector<std::string>& listed);
  bool WaitForList(const std::vector<std::string>& names, DWORD dwTimeoutMs);
  // Selects the entries and presses Run; returns once its handler returned.
  void StartRun(const std::vector<std::string>& selection);
  // Waits until the status line shows "Comparing <i> of ..." for the entry.
  bool WaitForComparing(long nIndex, const std::string& strEntry, DWORD dwTimeoutMs);
  RunWatch WatchRun(DWORD dwTimeoutMs);
  HWND WaitForMessageBox(DWORD dwTimeoutMs);
  // Presses OK and waits until the box has gone.
  bool CloseMessageBox(HWND hBox);
  // The controls that do not fit the idle or the running state ("" when all do).
  std::string StateMismatches(bool bRunning) const;
  // Waits a little for the idle state and reports what does not fit.
  void ExpectIdle(const char* pszWhen);
  // Presses the close box and waits for the program to end, closing the
  // message boxes that appear on the way.
  ProgramEnd CloseProgram(DWORD dwTimeoutMs);

  // The one report in the temporary folder; fails the test otherwise.
  std::string TheReport();
  static std::vector<std::string> ReportLines(const std::string& strPath);
  // The paths that the ".xls" stand-in was given, once it has recorded n.
  std::vector<std::string> RecordedOpenings(size_t nExpected, DWORD dwTimeoutMs);

  static std::string SettingsPath();
  static std::vector<std::string> SettingsLines();
  static std::vector<std::string> ExpectedSettings(const JobInputs& job);
  static bool WaitForSettings(const std::vector<std::string>& lines, DWORD dwTimeoutMs);

  RemoteDialog m_program;

 private:
  static TestData s_data;
  static bool s_bDataReady;
  static std::string s_strDataMessage;
};
