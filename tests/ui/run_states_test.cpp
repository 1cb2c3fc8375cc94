// Runs of the main dialog on real files: the window states and the request
// flag word before, during and after a run, with Stop and Skip pressed while
// the worker is held at a known point (the headless layer keeps each of the
// worker's window calls waiting until the test pumps), the report rows each
// request leaves, and the run's message at the end.
#include "tests/ui/dialog_fixture.h"

namespace {

using ui_test::DialogTest;
using ui_test::Lines;
using namespace std::chrono_literals;

// "file full", or "file short msg", for each row of the opened report.
Lines RowSummary(const std::vector<ui_test::ReportRowText>& rows) {
  Lines summary;
  for (const ui_test::ReportRowText& row : rows) {
    std::string strRow = row.strFile + (row.bFull ? " full" : " short");
    if (!row.strMessage.empty()) strRow += " " + row.strMessage;
    summary.push_back(strRow);
  }
  return summary;
}

struct RequestCase {
  const char* pszName;
  // The target (from 0) whose progress the worker is held after, or -1 to
  // press the buttons at once, before the worker has shown anything.
  long nHoldAt;
  std::vector<int> buttons;
  std::uint16_t wFlagsAfterPress;
  Lines rows;  // empty: no report was opened
  Lines messages;
};

class RunRequestTest : public DialogTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RunRequestTest, RequestsSteerTheRunAndTheWindowReturnsToIdle) {
  const RequestCase& c = GetParam();
  PrepareRun();
  CZentorDlg& dlg = Dlg();
  EXPECT_EQ(WindowState(), "idle");
  // A request left from before (the button is disabled; its command still
  // arrives) is cleared by Run.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STOP, BN_CLICKED));
  ASSERT_EQ(dlg.RunControl().Flags().Word(), zentor::CRequestFlags::kStop);

  ASSERT_TRUE(headless::Click(dlg, IDC_RUN));
  EXPECT_EQ(WindowState(), "running");
  EXPECT_TRUE(Enabled(IDC_SUB_FOLDERS)) << "stays usable during a run";
  EXPECT_EQ(dlg.RunControl().Flags().Word(), 0);
  EXPECT_TRUE(dlg.RunControl().IsActive());

  if (c.nHoldAt >= 0) {
    ASSERT_TRUE(RunWorkerUntilTarget(c.nHoldAt));
  }
  for (int nID : c.buttons) ASSERT_TRUE(headless::Click(dlg, nID));
  EXPECT_EQ(dlg.RunControl().Flags().Word(), c.wFlagsAfterPress);
  EXPECT_EQ(WindowState(), "running");

  ASSERT_TRUE(FinishRun());
  EXPECT_EQ(WindowState(), "idle");
  EXPECT_EQ(dlg.RunControl().Flags().Word(), 0);
  EXPECT_EQ(Text(IDC_STATUS), "");
  EXPECT_EQ(MessageTexts(), c.messages);
  if (c.rows.empty()) {
    EXPECT_TRUE(ui_test::OpenedDocuments().empty());
  } else {
    EXPECT_EQ(RowSummary(OpenedReportRows()), c.rows);
  }
}

constexpr long kHoldOnFirst = 0;   // a.bin
constexpr long kHoldOnSecond = 1;  // b.bin
constexpr long kNoHold = -1;

INSTANTIATE_TEST_SUITE_P(
    Requests, RunRequestTest,
    ::testing::Values(
        RequestCase{
            "NoRequest", kHoldOnFirst, {}, 0, {"a.bin full", "b.bin full", "c.bin full"}, {}},
        RequestCase{"StopOnSecondFile",
                    kHoldOnFirst,
                    {IDC_STOP},
                    0x0001,
                    {"a.bin full", "b.bin short Stop requested."},
                    {"Stop requested."}},
        RequestCase{"SkipSecondFile",
                    kHoldOnFirst,
                    {IDC_SKIP},
                    0x0101,
                    {"a.bin full", "b.bin short File skipped.", "c.bin full"},
                    {}},
        RequestCase{"SkipThenStopIsASkip",
                    kHoldOnFirst,
                    {IDC_SKIP, IDC_STOP},
                    0x0101,
                    {"a.bin full", "b.bin short File skipped.", "c.bin full"},
                    {}},
        RequestCase{"StopThenSkipIsASkip",
                    kHoldOnFirst,
                    {IDC_STOP, IDC_SKIP},
                    0x0101,
                    {"a.bin full", "b.bin short File skipped.", "c.bin full"},
                    {}},
        RequestCase{"SkipLastFileEndsNormally",
                    kHoldOnSecond,
                    {IDC_SKIP},
                    0x0101,
                    {"a.bin full", "b.bin full", "c.bin short File skipped."},
                    {}},
        RequestCase{
            "StopWhileTheSourceIsRead", kNoHold, {IDC_STOP}, 0x0001, {}, {"Stop requested"}},
        RequestCase{
            "SkipWhileTheSourceIsReadStops", kNoHold, {IDC_SKIP}, 0x0101, {}, {"Stop requested"}}),
    [](const ::testing::TestParamInfo<RequestCase>& param) {
      return std::string(param.param.pszName);
    });

TEST_F(DialogTest, FullRunMeasuresTheCopyAsOneAndOpensTheReportAsASpreadsheet) {
  PrepareRun();
  ASSERT_TRUE(headless::Click(Dlg(), IDC_RUN));
  ASSERT_TRUE(FinishRun());
  const std::vector<ui_test::OpenedDocument> opened = ui_test::OpenedDocuments();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].strExtension, ".xls");
  const std::string strReportFolder = (m_scratch.Path() / "tmp").string();
  EXPECT_EQ(opened[0].strPath.compare(0, strReportFolder.size(), strReportFolder), 0)
      << opened[0].strPath << ": in the report folder, below the temporary folder";
  const std::vector<ui_test::ReportRowText> rows = ui_test::ReportRows(opened[0].strPath);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].strCc, "1.0000") << "a.bin is a copy of the source";
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(DialogTest, SubFoldersClickedDuringARunRebuildsTheListButNotTheJob) {
  std::filesystem::create_directories(m_scratch.Path() / "data" / "sub");
  zentor_test::WriteFile(m_scratch.Path() / "data" / "sub" / "z.bin", "z");
  PrepareRun();
  ASSERT_TRUE(headless::Click(Dlg(), IDC_RUN));
  ASSERT_TRUE(RunWorkerUntilTarget(kHoldOnFirst));
  ASSERT_TRUE(headless::Click(Dlg(), IDC_SUB_FOLDERS));
  headless::AdvanceTime(1000ms);
  const std::string strSubName =
      std::string("sub") + zentor::PathSeparator(zentor::kNativePathForm) + "z.bin";
  EXPECT_EQ(ListNames(), (Lines{"a.bin", "b.bin", "c.bin", "src.bin", strSubName}));
  EXPECT_FALSE(Enabled(IDC_FILE_LIST));
  ASSERT_TRUE(FinishRun());
  EXPECT_EQ(RowSummary(OpenedReportRows()), (Lines{"a.bin full", "b.bin full", "c.bin full"}));
}

}  // namespace
