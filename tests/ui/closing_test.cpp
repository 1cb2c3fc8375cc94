// Closing the main dialog while a run is in progress, by the close box, Escape
// or Enter: the run is stopped and its worker has returned before the window
// goes; the message the worker would show at the end is left out, the report
// is not opened, and a pending Skip does not let the run go on.
#include "tests/ui/dialog_fixture.h"

namespace {

using ui_test::DialogTest;
using ui_test::Lines;
using namespace std::chrono_literals;

// The reports left in the temporary folder, each as "file msg" lines.
std::vector<Lines> ReportsBelow(const std::filesystem::path& folder) {
  std::vector<Lines> reports;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string strName = entry.path().filename().string();
    if (strName.size() < 11 || strName.substr(strName.size() - 11) != ".Zentor.txt") continue;
    Lines rows;
    for (const ui_test::ReportRowText& row : ui_test::ReportRows(entry.path().string())) {
      rows.push_back(row.strFile + (row.strMessage.empty() ? "" : " " + row.strMessage));
    }
    reports.push_back(rows);
  }
  return reports;
}

struct CloseCase {
  const char* pszName;
  int nCommand;              // 0: the close box (WM_CLOSE); else IDOK (Enter) or IDCANCEL (Escape)
  long nHoldAt;              // the target held after (from 0); -1: before the worker shows anything
  std::vector<int> buttons;  // pressed before closing
  std::vector<Lines> reports;
};

class CloseDuringRunTest : public DialogTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringRunTest, RunStopsAndItsWorkerEndsBeforeTheWindowGoes) {
  const CloseCase& c = GetParam();
  PrepareRun();
  CZentorDlg& dlg = Dlg();
  ASSERT_TRUE(headless::TypeText(dlg, IDC_QUICK_FILTER, "0.25"));
  ASSERT_TRUE(headless::Click(dlg, IDC_RUN));
  if (c.nHoldAt >= 0) {
    ASSERT_TRUE(RunWorkerUntilTarget(c.nHoldAt));
  }
  for (int nID : c.buttons) ASSERT_TRUE(headless::Click(dlg, nID));

  if (c.nCommand == 0) {
    EXPECT_TRUE(headless::CloseDialog(dlg));
  } else {
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(c.nCommand, BN_CLICKED));
    headless::PumpPending();
  }
  EXPECT_FALSE(dlg.IsWindow());
  EXPECT_FALSE(dlg.RunControl().IsActive()) << "the worker returned before the window went";
  EXPECT_TRUE(MessageTexts().empty()) << "the closing window shows no run message";
  EXPECT_TRUE(ui_test::OpenedDocuments().empty()) << "the report is not opened";
  EXPECT_EQ(ReportsBelow(m_scratch.Path() / "tmp"), c.reports);
  const Lines settings = SettingsLines();
  ASSERT_EQ(settings.size(), 7u);
  EXPECT_EQ(settings[6], "QuickFilter=0.25") << "the settings are saved as on any close";
}

constexpr long kHoldOnFirst = 0;  // a.bin

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseDuringRunTest,
    ::testing::Values(
        CloseCase{"CloseBox", 0, kHoldOnFirst, {}, {{"a.bin", "b.bin Stop requested."}}},
        CloseCase{"Escape", IDCANCEL, kHoldOnFirst, {}, {{"a.bin", "b.bin Stop requested."}}},
        CloseCase{"Enter", IDOK, kHoldOnFirst, {}, {{"a.bin", "b.bin Stop requested."}}},
        // A pending Skip would go on with c.bin: closing makes it a Stop.
        CloseCase{"AfterSkip", 0, kHoldOnFirst, {IDC_SKIP}, {{"a.bin", "b.bin Stop requested."}}},
        CloseCase{"AfterStop", 0, kHoldOnFirst, {IDC_STOP}, {{"a.bin", "b.bin Stop requested."}}},
        CloseCase{"WhileTheSourceIsRead", 0, -1, {}, {}}),
    [](const ::testing::TestParamInfo<CloseCase>& param) {
      return std::string(param.param.pszName);
    });

TEST_F(DialogTest, SecondCloseWhileWaitingDoesNotEndTheWindowEarly) {
  PrepareRun();
  CZentorDlg& dlg = Dlg();
  ASSERT_TRUE(headless::Click(dlg, IDC_RUN));
  ASSERT_TRUE(RunWorkerUntilTarget(kHoldOnFirst));
  // A second close arrives while the first one waits for the worker.
  dlg.PostMessage(WM_CLOSE);
  EXPECT_TRUE(headless::CloseDialog(dlg));
  EXPECT_FALSE(dlg.RunControl().IsActive());
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(ReportsBelow(m_scratch.Path() / "tmp"),
            (std::vector<Lines>{{"a.bin", "b.bin Stop requested."}}));
}

}  // namespace
