// Run of the main dialog: the checks of the window size and the quick filter,
// numbers kept from an earlier Run, the inputs copied into the job fields, and
// a worker thread that cannot be started.
#include <cmath>

#include "tests/ui/dialog_fixture.h"

namespace {

using ui_test::DialogTest;
using ui_test::Lines;
using namespace std::chrono_literals;

// Drives the main dialog through its controls, then compares the messages shown, the window state
// and the values that reached the job. Run is the shared path: it types both numbers, presses the
// button, notes the state, lets the run end and returns just the messages this press added. The
// table fixes the limits of both numbers, each case in a newly opened dialog. The single tests
// depend on what earlier steps leave behind: kept numbers, copied inputs, a request flag.
const char kWindowSizeMessage[] = "Comparison window size must be between 16 and 65535 bytes";
const char kQuickFilterMessage[] = "Quick filter must be between 0 and 1";
const char kNothingSelected[] = "You must select at least one file to process.";

class RunControlTest : public DialogTest {
 protected:
  // Types both numbers and presses Run. An accepted Run starts the worker,
  // which finds nothing selected; the run is let finish.
  Lines Run(const char* pszWindowSize, const char* pszQuickFilter) {
    EXPECT_TRUE(headless::TypeText(Dlg(), IDC_WINDOW_SIZE, pszWindowSize));
    EXPECT_TRUE(headless::TypeText(Dlg(), IDC_QUICK_FILTER, pszQuickFilter));
    // Messages of earlier presses stay in the list, so this count marks where the new ones begin.
    // On a third press after two messages it is 2, and the slice starts there.
    const std::size_t nBefore = headless::MessageBoxes().size();
    EXPECT_TRUE(headless::Click(Dlg(), IDC_RUN));
    // Has to be read before FinishRun: after that an accepted run is idle again and looks the same
    // as a refused one.
    m_strStateAfterClick = WindowState();
    EXPECT_TRUE(FinishRun());
    Lines texts = MessageTexts();
    return Lines(texts.begin() + static_cast<std::ptrdiff_t>(nBefore), texts.end());
  }

  std::string m_strStateAfterClick;
};

struct NumbersCase {
  const char* pszWindowSize;
  const char* pszQuickFilter;
  const char* pszMessage;     // null: accepted
  std::uint32_t nWindowSize;  // the job's: the one admitted, else the first start's
  // A refused number reaches the job too, such as 1.0001. With window size 15 the typed 2 does not
  // get that far, and 0.0 stays.
  double dQuickFilter;
};

class RunNumbersTest : public RunControlTest, public ::testing::WithParamInterface<NumbersCase> {};

TEST_P(RunNumbersTest, RunChecksBothNumbersBeforeAnythingStarts) {
  const NumbersCase& c = GetParam();
  CZentorDlg& dlg = Open();
  const Lines messages = Run(c.pszWindowSize, c.pszQuickFilter);
  if (c.pszMessage == nullptr) {
    EXPECT_EQ(m_strStateAfterClick, "running");
    EXPECT_EQ(messages, (Lines{kNothingSelected})) << "the worker ran";
  } else {
    EXPECT_EQ(m_strStateAfterClick, "idle");
    EXPECT_EQ(messages, (Lines{c.pszMessage}));
    EXPECT_FALSE(dlg.RunControl().IsActive());
  }
  EXPECT_EQ(WindowState(), "idle");
  EXPECT_EQ(dlg.RunControl().Flags().Word(), 0);
  EXPECT_EQ(dlg.Settings().Job().window.Bytes(), c.nWindowSize);
  // NaN compares unequal to itself, so an equality check would fail even with the right value in
  // the job.
  if (std::isnan(c.dQuickFilter)) {
    EXPECT_TRUE(std::isnan(dlg.Settings().Job().dQuickFilter));
  } else {
    EXPECT_EQ(dlg.Settings().Job().dQuickFilter, c.dQuickFilter);
  }
  EXPECT_EQ(Text(IDC_WINDOW_SIZE), c.pszWindowSize) << "the field keeps what was typed";
}

// The window limits are inclusive, with 15 and 65536 just outside. Blanks before a number and text
// after it are ignored, so " 64 bytes" gives 64. "abc" is refused although the job holds 1000: no
// earlier press has left a window size to fall back on. An empty quick filter passes as 0.0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RunNumbersTest,
    ::testing::Values(NumbersCase{"15", "0", kWindowSizeMessage, 1000, 0.0},
                      NumbersCase{"16", "0", nullptr, 16, 0.0},
                      NumbersCase{"65535", "0", nullptr, 65535, 0.0},
                      NumbersCase{"65536", "0", kWindowSizeMessage, 1000, 0.0},
                      NumbersCase{"-5", "0", kWindowSizeMessage, 1000, 0.0},
                      NumbersCase{"abc", "0", kWindowSizeMessage, 1000, 0.0},
                      NumbersCase{" 64 bytes", "0", nullptr, 64, 0.0},
                      // 2^32 + 1000 would be 1000 if the parsed number were cut to 32 bits.
                      NumbersCase{"4294968296", "0", kWindowSizeMessage, 1000, 0.0},
                      NumbersCase{"1000", "1", nullptr, 1000, 1.0},
                      NumbersCase{"1000", "0.995", nullptr, 1000, 0.995},
                      NumbersCase{"1000", "1.0001", kQuickFilterMessage, 1000, 1.0001},
                      NumbersCase{"1000", "-0.1", kQuickFilterMessage, 1000, -0.1},
                      NumbersCase{"1000", "", nullptr, 1000, 0.0},
                      NumbersCase{"1000", "nan", kQuickFilterMessage, 1000, std::nan("")},
                      // Both wrong: only the window size is reported.
                      NumbersCase{"15", "2", kWindowSizeMessage, 1000, 0.0}));

TEST_F(RunControlTest, FieldWithoutANumberKeepsTheNumbersOfTheLastRun) {
  CZentorDlg& dlg = Open();
  EXPECT_EQ(Run("1000", "0.5"), (Lines{kNothingSelected}));
  EXPECT_EQ(Run("abc", "none"), (Lines{kNothingSelected})) << "1000 and 0.5 again";
  EXPECT_EQ(dlg.Settings().Job().window.Bytes(), 1000u);
  EXPECT_EQ(dlg.Settings().Job().dQuickFilter, 0.5);
  // The number kept is the last one parsed, not the last one accepted: 5 replaces 1000, so the
  // "abc" that follows fails where the earlier one passed.
  EXPECT_EQ(Run("5", "0"), (Lines{kWindowSizeMessage}));
  EXPECT_EQ(Run("abc", "0"), (Lines{kWindowSizeMessage})) << "5 is kept and still refused";
}

TEST_F(RunControlTest, SelectedNamesReachTheJobInListOrder) {
  CZentorDlg& dlg = Open();
  for (const char* pszName : {"delta.bin", "alpha.bin", "charlie.bin", "bravo.bin"}) {
    List().AddString(pszName);
  }
  // The list sorts its names: alpha 0, bravo 1, charlie 2, delta 3. Selecting 3, 0, 2 picks delta,
  // alpha and charlie, which the job must hold by index, not in the order of selection.
  ASSERT_TRUE(headless::SelectListItems(dlg, IDC_FILE_LIST, {3, 0, 2}));
  dlg.SetDlgItemText(IDC_SOURCE_FILE, (m_scratch / "missing.bin").c_str());
  dlg.SetDlgItemText(IDC_DIRECTORY, DataFolder().c_str());
  const Lines messages = Run("64", "0");
  EXPECT_EQ(dlg.Settings().Job().astrSelectedFiles,
            (Lines{"alpha.bin", "charlie.bin", "delta.bin"}));
  EXPECT_EQ(dlg.Settings().Job().strSourceFile, m_scratch / "missing.bin");
  EXPECT_EQ(dlg.Settings().Job().strDirectory, DataFolder());
  EXPECT_EQ(messages, (Lines{"Unable to open file: " + (m_scratch / "missing.bin")}));
  EXPECT_TRUE(ui_test::OpenedDocuments().empty()) << "no report without a source";
}

// 7 is refused only after window size 100 has passed, and by then the source, selection, folder
// and window are in the job. The refusal does not roll them back.
TEST_F(RunControlTest, RefusedQuickFilterKeepsTheInputsCopiedBeforeIt) {
  CZentorDlg& dlg = Open();
  List().AddString("one.bin");
  ASSERT_TRUE(headless::SelectListItems(dlg, IDC_FILE_LIST, {0}));
  dlg.SetDlgItemText(IDC_SOURCE_FILE, "source.bin");
  dlg.SetDlgItemText(IDC_DIRECTORY, "folder");
  EXPECT_EQ(Run("100", "7"), (Lines{kQuickFilterMessage}));
  EXPECT_EQ(dlg.Settings().Job().strSourceFile, "source.bin");
  EXPECT_EQ(dlg.Settings().Job().astrSelectedFiles, (Lines{"one.bin"}));
  EXPECT_EQ(dlg.Settings().Job().strDirectory, "folder");
  EXPECT_EQ(dlg.Settings().Job().window.Bytes(), 100u);
  EXPECT_EQ(WindowState(), "idle");
}

TEST_F(RunControlTest, RefusedWindowSizeCopiesNothing) {
  CZentorDlg& dlg = Open();
  dlg.SetDlgItemText(IDC_SOURCE_FILE, "source.bin");
  EXPECT_EQ(Run("10", "0"), (Lines{kWindowSizeMessage}));
  EXPECT_EQ(dlg.Settings().Job().strSourceFile, "");
}

TEST_F(RunControlTest, WorkerThatCannotStartIsReportedAndTheWindowReturnsToIdle) {
  CZentorDlg& dlg = Open();
  headless::FailNextThreadStart();
  // A Skip left from before (the button is disabled; its command still arrives).
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SKIP, BN_CLICKED));
  // Proves the flag is set beforehand; without this the zero expected after the failed start would
  // show nothing about clearing it.
  ASSERT_EQ(dlg.RunControl().Flags().Word(), zentor::CRequestFlags::kSkip);
  ASSERT_TRUE(headless::TypeText(dlg, IDC_WINDOW_SIZE, "1000"));
  ASSERT_TRUE(headless::Click(dlg, IDC_RUN));
  EXPECT_EQ(MessageTexts(), (Lines{"Unable to start the comparison."}));
  EXPECT_EQ(WindowState(), "idle");
  EXPECT_FALSE(dlg.RunControl().IsActive());
  EXPECT_EQ(dlg.RunControl().Flags().Word(), 0);
  EXPECT_EQ(Run("1000", "0"), (Lines{kNothingSelected})) << "the next Run works";
}

}  // namespace
