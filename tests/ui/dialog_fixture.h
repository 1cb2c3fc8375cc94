// The main dialog on the headless window layer, for one test: its own folders
// for settings, reports and data; the dialog opened from its template with a
// recorder in place of the report opener; and helpers that read controls, let
// the worker thread go on one window call at a time, and read the settings
// file and the report.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "res/resource.h"
#include "support/text_string.h"
#include "tests/headless_window/headless.h"
#include "tests/platform/scratch_folder.h"
#include "tests/test_system/environment.h"
#include "tests/test_system/system.h"
#include "ui/zentor_dlg.h"

namespace ui_test {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

using zentor_test::EnvironmentOverride;

// Documents handed to the opener, from the worker thread.
struct OpenedDocument {
  std::string strPath;
  std::string strExtension;
};

inline std::mutex& OpenedLock() {
  static std::mutex lock;
  return lock;
}
inline std::vector<OpenedDocument>& OpenedList() {
  static std::vector<OpenedDocument> opened;
  return opened;
}
inline bool RecordOpenedDocument(const char* pszPath, const char* pszExtension,
                                 const zentor::ShowMessage&) {
  std::lock_guard<std::mutex> lock(OpenedLock());
  OpenedList().push_back({pszPath, pszExtension});
  return true;
}
inline std::vector<OpenedDocument> OpenedDocuments() {
  std::lock_guard<std::mutex> lock(OpenedLock());
  return OpenedList();
}

// The lines of a text file without their line ends.
inline Lines FileLines(const std::string& strPath) {
  Lines lines;
  std::string strLine;
  for (char c : zentor_test::ReadFile(strPath)) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(strLine);
      strLine.clear();
    } else {
      strLine += c;
    }
  }
  if (!strLine.empty()) lines.push_back(strLine);
  return lines;
}

inline std::vector<std::string> SplitTabs(const std::string& strLine) {
  std::vector<std::string> fields;
  std::stringstream stream(strLine);
  std::string strField;
  while (std::getline(stream, strField, '\t')) fields.push_back(strField);
  if (!strLine.empty() && strLine.back() == '\t') fields.emplace_back();
  return fields;
}

// One row of a report: the file, cc and the msg column; full rows carry the
// segment statistics.
struct ReportRowText {
  std::string strFile;
  std::string strCc;
  bool bFull = false;
  std::string strMessage;
};

inline std::vector<ReportRowText> ReportRows(const std::string& strPath) {
  std::vector<ReportRowText> rows;
  bool bInRows = false;
  for (const std::string& strLine : FileLines(strPath)) {
    if (!bInRows) {
      bInRows = strLine.rfind("File\tLen\t", 0) == 0;
      continue;
    }
    std::vector<std::string> fields = SplitTabs(strLine);
    if (fields.size() != 10) {
      ADD_FAILURE() << "report row: " << strLine;
      continue;
    }
    rows.push_back({fields[0], fields[2], !fields[5].empty(), fields[9]});
  }
  return rows;
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    // Settings below the scratch folder on Linux; on Windows they live in the
    // all-users folder of the Wine prefix, so the file is removed there first.
    m_environment.Set("XDG_CONFIG_HOME", m_scratch / "config");
    std::filesystem::create_directories(m_scratch.Path() / "tmp");
    std::filesystem::create_directories(m_scratch.Path() / "data");
    for (const char* pszName : zentor_test::TemporaryFolderVariables()) {
      m_environment.Set(pszName, m_scratch / "tmp");
    }
    std::error_code error;
    std::filesystem::remove(SettingsPath(), error);
    std::lock_guard<std::mutex> lock(OpenedLock());
    OpenedList().clear();
  }

  void TearDown() override {
    if (m_pDlg && m_pDlg->IsWindow()) headless::CloseDialog(*m_pDlg);
    EXPECT_TRUE(headless::WaitForThreads());
    headless::Reset();
    // On Windows the file lies outside the scratch folder.
    std::error_code error;
    std::filesystem::remove(SettingsPath(), error);
    m_environment.Restore();
  }

  // Builds and opens the main dialog, with its settings at their usual place
  // or in the given store; the report opener only records.
  CZentorDlg& Open(std::optional<CSettingsStore> settings = std::nullopt) {
    m_pDlg = settings ? std::make_unique<CZentorDlg>(std::move(*settings))
                      : std::make_unique<CZentorDlg>();
    m_pDlg->SetDocumentOpener(&RecordOpenedDocument);
    EXPECT_TRUE(headless::OpenDialog(*m_pDlg));
    return *m_pDlg;
  }
  CZentorDlg& Dlg() { return *m_pDlg; }

  // Where the dialog keeps its settings in this test.
  static std::string SettingsPath() {
    std::string strAppData;
    if (!zentor::GetAppDataFolder(strAppData)) return std::string();
    CTextString folder, file;
    folder.JoinPath(strAppData.c_str(), "Morvane");
    file.JoinPath(folder.Text(), "ZentorDlg.ini");
    return file.Text();
  }
  static Lines SettingsLines() { return FileLines(SettingsPath()); }
  static void WriteSettings(const std::string& strContent) {
    std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path());
    zentor_test::WriteFile(SettingsPath(), strContent);
  }
  static bool SettingsExist() { return std::filesystem::exists(SettingsPath()); }

  std::string Text(int nID) {
    std::vector<char> text(4096, '\0');
    m_pDlg->GetDlgItemText(nID, text.data(), static_cast<int>(text.size()));
    return text.data();
  }
  bool Enabled(int nID) { return m_pDlg->GetDlgItem(nID)->IsWindowEnabled() != FALSE; }
  bool Checked() { return m_pDlg->IsDlgButtonChecked(IDC_SUB_FOLDERS) == BST_CHECKED; }
  CListBox& List() { return *dynamic_cast<CListBox*>(m_pDlg->GetDlgItem(IDC_FILE_LIST)); }
  Lines ListNames() {
    Lines names;
    for (int i = 0; i < List().GetCount(); ++i) {
      std::vector<char> text(static_cast<std::size_t>(List().GetTextLen(i)) + 1, '\0');
      List().GetText(i, text.data());
      names.push_back(text.data());
    }
    return names;
  }
  static Lines MessageTexts() {
    Lines texts;
    for (const headless::MessageBoxRecord& box : headless::MessageBoxes()) {
      texts.push_back(box.strText);
    }
    return texts;
  }

  // The window state: "idle" or "running" when every control agrees, else a
  // description of the mix.
  std::string WindowState() {
    static const int kInputs[] = {IDC_QUICK_FILTER, IDC_WINDOW_SIZE, IDC_BROWSE_SOURCE,
                                  IDC_SOURCE_FILE,  IDC_DIRECTORY,   IDC_BROWSE_DIRECTORY,
                                  IDC_FILTER,       IDC_FILE_LIST,   IDC_RUN};
    std::string strInputs, strButtons;
    for (int nID : kInputs) strInputs += Enabled(nID) ? '1' : '0';
    for (int nID : {IDC_STOP, IDC_SKIP}) strButtons += Enabled(nID) ? '1' : '0';
    if (strInputs == "111111111" && strButtons == "00") return "idle";
    if (strInputs == "000000000" && strButtons == "11") return "running";
    return "inputs " + strInputs + " stop/skip " + strButtons;
  }

  // Waits, without running it, until a call from the worker thread waits for
  // the window thread: the worker is held there until the test pumps.
  static bool WaitForWorkerCall() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (headless::PendingCallCount() == 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Runs the worker's window calls one at a time until the run has shown
  // its progress on target nTarget (from 0), and its next call is waiting:
  // the worker is held right after showing that target.
  bool RunWorkerUntilTarget(long nTarget) {
    for (int i = 0; i < 1000; ++i) {
      if (!WaitForWorkerCall()) return false;
      if (m_pDlg->RunControl().LastShownProgress().nTarget == nTarget) return true;
      headless::PumpPending();
    }
    return false;
  }

  // Lets the run go on until its worker has returned.
  bool FinishRun() {
    return headless::PumpUntil([this] { return !m_pDlg->RunControl().IsActive(); }, 60s);
  }

  // Files for a run in the data folder: the source, an exact copy of it, a
  // file of other bytes, and the source's first half.
  std::string MakeRunFiles() {
    std::string strSource(8192, '\0'), strOther(8192, '\0');
    std::uint32_t nSeed = 12345;
    for (std::size_t i = 0; i < strSource.size(); ++i) {
      nSeed = nSeed * 1103515245u + 12345u;
      strSource[i] = static_cast<char>(nSeed >> 24);
      nSeed = nSeed * 1103515245u + 12345u;
      strOther[i] = static_cast<char>(nSeed >> 24);
    }
    zentor_test::WriteFile(m_scratch.Path() / "data" / "src.bin", strSource);
    zentor_test::WriteFile(m_scratch.Path() / "data" / "a.bin", strSource);
    zentor_test::WriteFile(m_scratch.Path() / "data" / "b.bin", strOther);
    zentor_test::WriteFile(m_scratch.Path() / "data" / "c.bin", strSource.substr(0, 4096));
    return DataFolder();
  }
  std::string DataFolder() const { return m_scratch / "data"; }
  std::string SourcePath() const { return (m_scratch.Path() / "data" / "src.bin").string(); }

  // Opens the dialog on the run files with a window of 64 bytes and selects
  // a.bin, b.bin and c.bin.
  void PrepareRun() {
    MakeRunFiles();
    Open();
    Dlg().SetDlgItemText(IDC_SOURCE_FILE, SourcePath().c_str());
    Dlg().SetDlgItemText(IDC_DIRECTORY, DataFolder().c_str());
    Dlg().SetDlgItemText(IDC_FILTER, "*.bin");
    Dlg().SetDlgItemText(IDC_WINDOW_SIZE, "64");
    headless::AdvanceTime(1000ms);
    ASSERT_EQ(ListNames(), (Lines{"a.bin", "b.bin", "c.bin", "src.bin"}));
    ASSERT_TRUE(headless::SelectListItems(Dlg(), IDC_FILE_LIST, {0, 1, 2}));
  }

  std::string ProcessingStatus() const { return "Processing " + SourcePath(); }

  // The rows of the one report the run handed to the opener.
  std::vector<ReportRowText> OpenedReportRows() {
    std::vector<OpenedDocument> opened = OpenedDocuments();
    if (opened.size() != 1) {
      ADD_FAILURE() << opened.size() << " documents opened";
      return {};
    }
    EXPECT_EQ(opened[0].strExtension, ".xls");
    return ReportRows(opened[0].strPath);
  }

  zentor_test::ScratchFolder m_scratch;
  EnvironmentOverride m_environment;
  std::unique_ptr<CZentorDlg> m_pDlg;
};

}  // namespace ui_test
