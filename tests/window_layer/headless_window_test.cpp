// What the headless window layer offers a test beyond the layer's contract
// (window_contract_test.cpp runs that on this layer too): dialogs driven
// without a modal run, the user's typing, clicks and list selection that
// respect the controls' state, timers on the test's clock, recorded message
// boxes and menus, calls from other threads that wait for the test to pump,
// thread starts that fail on request, and the clipboard's text.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "res/resource.h"
#include "tests/headless_window/headless.h"
#include "tests/window_layer/recording_dialog.h"

namespace {

using namespace std::chrono_literals;
using window_test::CDerivedDlg;
using window_test::CRecordingDlg;

using Events = std::vector<std::string>;

// Drives a recording dialog without a modal run and compares what its handlers logged in m_events
// and m_timers with the order expected. SetUp resets the layer, opens the dialog and clears the
// start-up events, so the lists begin empty. The test thread is the window thread here: calls from
// workers are handled when it pumps or waits. TearDown lets threads finish before it resets, while
// m_dlg still exists. The modal and clipboard tests at the end use no fixture and reset the layer
// themselves.
class HeadlessWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    // A fatal failure here keeps the test body from running on a dialog that has no window.
    ASSERT_TRUE(headless::OpenDialog(m_dlg));
    // OnInitDialog has logged "init" by now; the exact comparisons of m_events below count on
    // starting from an empty list.
    m_dlg.m_events.clear();
  }
  void TearDown() override {
    EXPECT_TRUE(headless::WaitForThreads());
    headless::Reset();
  }

  // Dereferences the control without a check, so call it only while m_dlg is open.
  CListBox& List() { return *static_cast<CListBox*>(m_dlg.GetDlgItem(IDC_FILE_LIST)); }

  // GoogleTest builds a new fixture for each test, so flags such as m_bRefuseCancel start from
  // their defaults every time.
  CRecordingDlg m_dlg;
};

TEST_F(HeadlessWindowTest, TemplateRectanglesAreInDialogUnits) {
  // A RECT holds edges while a template holds a position and a size, so bottom is the sum of top
  // and height: 76 + 302 = 378.
  RECT list = headless::TemplateRect(m_dlg, IDC_FILE_LIST);
  EXPECT_EQ(list.left, 167);
  EXPECT_EQ(list.bottom, 76 + 302);
}

TEST_F(HeadlessWindowTest, UserTypingAndClickingRespectTheControlState) {
  EXPECT_TRUE(headless::TypeText(m_dlg, IDC_FILTER, "*.bin"));
  EXPECT_FALSE(headless::TypeText(m_dlg, IDC_DONATION_ADDRESS, "read-only"));
  EXPECT_TRUE(headless::Click(m_dlg, IDC_RUN));
  EXPECT_FALSE(headless::Click(m_dlg, IDC_STOP)) << "Stop starts disabled";
  m_dlg.GetDlgItem(IDC_STOP)->EnableWindow(TRUE);
  EXPECT_TRUE(headless::Click(m_dlg, IDC_STOP));
  // EnableWindow returns nonzero when the window was disabled before the call, so the first of two
  // equal calls gives FALSE and the second TRUE.
  EXPECT_EQ(m_dlg.GetDlgItem(IDC_FILTER)->EnableWindow(FALSE), FALSE) << "was enabled";
  EXPECT_EQ(m_dlg.GetDlgItem(IDC_FILTER)->EnableWindow(FALSE), TRUE) << "was disabled";
  EXPECT_FALSE(headless::TypeText(m_dlg, IDC_FILTER, "ignored"));
  // Three actions were accepted, which gives three events. The refused click on Stop left no
  // trace, or "click 1008" would stand here twice.
  EXPECT_EQ(m_dlg.m_events, (Events{"change 1006", "click 1007", "click 1008"}));
  EXPECT_EQ(m_dlg.Text(IDC_FILTER), "*.bin");
}

TEST_F(HeadlessWindowTest, UserClickTogglesTheCheckBox) {
  // The box starts unchecked, so one click leaves it checked and logs one event.
  ASSERT_TRUE(headless::Click(m_dlg, IDC_SUB_FOLDERS));
  EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_SUB_FOLDERS), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(m_dlg.m_events, (Events{"click 1019"}));
}

TEST_F(HeadlessWindowTest, TimersFireOnTheTestClockAndRestartWhenSetAgain) {
  // The first setting would be due at 1000, so an advance to 999 must not fire it.
  m_dlg.SetTimer(1000, 1000);
  headless::AdvanceTime(999ms);
  EXPECT_TRUE(m_dlg.m_timers.empty());
  m_dlg.KillTimer(1000);
  m_dlg.SetTimer(1000, 1000);  // restarted at 999: due at 1999
  m_dlg.SetTimer(1001, 1500);  // due at 2499
  // The clock now stands at 1998, one short of the restarted timer. Had the old due time of 1000
  // survived the restart, m_timers would no longer be empty.
  headless::AdvanceTime(999ms);
  EXPECT_TRUE(m_dlg.m_timers.empty());
  headless::AdvanceTime(1ms);
  EXPECT_EQ(m_dlg.m_timers, (std::vector<UINT_PTR>{1000}));
  EXPECT_FALSE(headless::IsTimerSet(m_dlg, 1000)) << "the handler killed it";
  // Moves the clock from 1999 to 6999, past 2499, where timer 1001 is due. Each timer appears once
  // in the list because OnTimer kills a timer on its first firing by default.
  headless::AdvanceTime(5000ms);
  EXPECT_EQ(m_dlg.m_timers, (std::vector<UINT_PTR>{1000, 1001}));
  EXPECT_FALSE(headless::FireTimer(m_dlg, 1000)) << "not set";
}

TEST_F(HeadlessWindowTest, TimerFiresOncePerPeriodOfTheTestClock) {
  // Keeps OnTimer from killing the timer, so that it can fire more than once.
  m_dlg.m_bKillTimerWhenFired = false;
  m_dlg.SetTimer(7, 100);
  // One advance covers several periods: the timer is due at 100, 200 and 300, and the next time,
  // 400, lies beyond 350.
  headless::AdvanceTime(350ms);
  EXPECT_EQ(m_dlg.m_timers, (std::vector<UINT_PTR>{7, 7, 7}));
  // FireTimer runs the handler without moving the clock, which gives the fourth entry at 350.
  EXPECT_TRUE(headless::FireTimer(m_dlg, 7));
  EXPECT_EQ(m_dlg.m_timers.size(), 4u);
}

TEST_F(HeadlessWindowTest, UserSelectionNotifiesAndRefusesEntriesThatAreNotThere) {
  CListBox& list = List();
  // The list box sorts its entries, so after these four calls index 0 is "a" and index 3 is "d".
  for (const char* pszName : {"d", "c", "b", "a"}) list.AddString(pszName);
  // Two entries are selected in one user action, which raises one notification. The order 3, 0 of
  // the request is not kept: GetSelItems reports 0, 3.
  ASSERT_TRUE(headless::SelectListItems(m_dlg, IDC_FILE_LIST, {3, 0}));
  EXPECT_EQ(m_dlg.m_events, (Events{"select 1004"}));
  int indexes[8] = {};
  ASSERT_EQ(list.GetSelItems(8, indexes), 2);
  EXPECT_EQ(std::vector<int>(indexes, indexes + 2), (std::vector<int>{0, 3}));
  // With four entries the last index is 3, so 4 is the first one to be refused.
  EXPECT_FALSE(headless::SelectListItems(m_dlg, IDC_FILE_LIST, {4}));
  EXPECT_EQ(list.GetSelCount(), 2) << "a refused selection changes nothing";
}

TEST_F(HeadlessWindowTest, MessageBoxesAreRecordedAndAnswered) {
  EXPECT_EQ(AfxMessageBox("Quick filter must be between 0 and 1", MB_OK), IDOK);
  // Sets what the following box returns; the first box, shown before it, returned IDOK.
  headless::SetMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(m_dlg.MessageBox("Second", nullptr, MB_OKCANCEL), IDCANCEL);
  std::vector<headless::MessageBoxRecord> boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].strText, "Quick filter must be between 0 and 1");
  EXPECT_EQ(boxes[0].nType, MB_OK);
  EXPECT_TRUE(boxes[0].bFromWindowThread);
  EXPECT_EQ(boxes[1].nType, MB_OKCANCEL);
}

TEST_F(HeadlessWindowTest, UserActionsReachTheBaseClassMapOfAnOpenDialog) {
  // SetUp has already opened m_dlg, so the layer is reset again before the derived dialog is
  // opened on it.
  headless::Reset();
  CDerivedDlg derived;
  ASSERT_TRUE(headless::OpenDialog(derived));
  derived.m_events.clear();
  // Both maps have an entry for IDC_RUN. The derived one wins and the base handler does not run as
  // well, so a single click event is logged.
  headless::Click(derived, IDC_RUN);
  // CDerivedDlg has no entry for this control, so the lookup goes on to the map of CRecordingDlg.
  headless::TypeText(derived, IDC_DIRECTORY, "x");
  EXPECT_EQ(derived.m_events, (Events{"derived click 1007", "change 1000"}));
  // The dialog is a local object, so its window is closed before it goes out of scope.
  EXPECT_TRUE(headless::CloseDialog(derived));
}

// A worker's call must not return before the window thread has handled it.
TEST_F(HeadlessWindowTest, CallFromAnotherThreadWaitsUntilTheWindowThreadPumps) {
  // Atomic because the worker sets it while the test thread reads it.
  std::atomic<bool> bReturned{false};
  std::thread::id callThread;
  CWnd* pStatus = m_dlg.GetDlgItem(IDC_STATUS);
  std::thread worker([&] {
    pStatus->SetWindowText("Comparing 1 of 2 (a.bin) ");
    m_dlg.CallOnWindowThread([&] { callThread = std::this_thread::get_id(); });
    bReturned = true;
  });
  // Wait without pumping until the worker's first call is queued.
  for (auto deadline = std::chrono::steady_clock::now() + 10s;
       headless::PendingCallCount() == 0 && std::chrono::steady_clock::now() < deadline;) {
    // The deadline of 10 seconds ends the loop if the worker never queues its call; the assertion
    // that follows then fails instead of the test hanging.
    std::this_thread::yield();
  }
  // The count is exactly 1: the worker is still held inside SetWindowText and cannot reach its
  // second call.
  ASSERT_EQ(headless::PendingCallCount(), 1);
  EXPECT_FALSE(bReturned);
  EXPECT_EQ(m_dlg.Text(IDC_STATUS), "") << "not handled before the pump";
  // Pumping handles both calls in turn. The flag is set after the second has returned, so
  // callThread has been written by the time the pump ends.
  EXPECT_TRUE(headless::PumpUntil([&] { return bReturned.load(); }));
  worker.join();
  EXPECT_EQ(m_dlg.Text(IDC_STATUS), "Comparing 1 of 2 (a.bin) ");
  EXPECT_EQ(callThread, std::this_thread::get_id());
}

// Closing during a run: the dialog waits for its worker while the worker's
// calls (status text, a message box, the controls) keep being handled.
UINT WorkerProc(LPVOID pParam) {
  // Runs on the worker thread; each call on a control holds it until the window thread has handled
  // that call.
  auto* pDlg = static_cast<CRecordingDlg*>(pParam);
  CWnd* pStatus = pDlg->GetDlgItem(IDC_STATUS);
  pStatus->SetWindowText("Stop requested.");
  AfxMessageBox("Stop requested.", MB_OK);
  pDlg->GetDlgItem(IDC_RUN)->EnableWindow(TRUE);
  pStatus->SetWindowText("");
  // The last text written is the one OnDestroy must find, which shows that the dialog outlived the
  // worker's final call.
  pStatus->SetWindowText("worker done");
  return 0;
}

TEST_F(HeadlessWindowTest, ClosingWaitsForTheWorkerWhileItsCallsFlow) {
  std::atomic<bool> bWorkerDone{false};
  m_dlg.GetDlgItem(IDC_RUN)->EnableWindow(FALSE);
  // OnCancel calls this before the base class ends the dialog, so the controls still exist while
  // the worker uses them. WaitWithMessages handles the worker's calls meanwhile; a plain join here
  // would leave both threads waiting for each other.
  m_dlg.m_fnBeforeCancel = [&](CRecordingDlg& dlg) {
    EXPECT_TRUE(dlg.WaitWithMessages(
        [&] { return headless::PendingCallCount() == 0 && bWorkerDone.load(); }));
  };
  // The job lives on the test's stack. That holds because CloseDialog waits in m_fnBeforeCancel
  // until the worker has set the flag.
  struct Job {
    CRecordingDlg* pDlg;
    std::atomic<bool>* pDone;
  } job{&m_dlg, &bWorkerDone};
  // AfxBeginThread takes a plain function pointer, so the lambda captures nothing and gets its
  // data through pParam.
  CWinThread* pThread = AfxBeginThread(
      [](LPVOID pParam) -> UINT {
        auto* pJob = static_cast<Job*>(pParam);
        // The done flag is set after WorkerProc has returned and is the thread's last use of the
        // job.
        WorkerProc(pJob->pDlg);
        *pJob->pDone = true;
        return 0;
      },
      &job);
  ASSERT_NE(pThread, nullptr);
  EXPECT_TRUE(headless::CloseDialog(m_dlg));
  EXPECT_EQ(m_dlg.m_strStatusAtDestroy, "worker done");
  EXPECT_EQ(m_dlg.m_hWnd, nullptr);
  std::vector<headless::MessageBoxRecord> boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].strText, "Stop requested.");
  EXPECT_FALSE(boxes[0].bFromWindowThread);
}

TEST_F(HeadlessWindowTest, ThreadStartCanBeMadeToFail) {
  // The request covers one start: the next AfxBeginThread returns null and the one after it runs
  // its thread.
  headless::FailNextThreadStart();
  EXPECT_EQ(AfxBeginThread([](LPVOID) -> UINT { return 0; }, nullptr), nullptr);
  std::atomic<int> nRuns{0};
  EXPECT_NE(AfxBeginThread(
                [](LPVOID pParam) -> UINT {
                  ++*static_cast<std::atomic<int>*>(pParam);
                  return 0;
                },
                &nRuns),
            nullptr);
  // The thread writes to the local nRuns, so it must have finished before the count is read and
  // the test returns.
  EXPECT_TRUE(headless::WaitForThreads());
  EXPECT_EQ(nRuns, 1);
}

TEST_F(HeadlessWindowTest, CloseDialogDestroysTheWindowAtOnce) {
  // No modal run has to unwind here, so the window is gone when CloseDialog returns, with no pump
  // in between.
  EXPECT_TRUE(headless::CloseDialog(m_dlg));
  EXPECT_EQ(m_dlg.m_events, (Events{"cancel"}));
  EXPECT_FALSE(m_dlg.IsWindow());
}

TEST_F(HeadlessWindowTest, DialogWhoseCancelRefusesStaysOpenUntilThePump) {
  m_dlg.m_bRefuseCancel = true;
  EXPECT_FALSE(headless::CloseDialog(m_dlg));
  EXPECT_TRUE(m_dlg.IsWindow());
  // The IDOK command does not pass through OnCancel, so m_bRefuseCancel has no hold on it and the
  // dialog starts to end.
  m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
  EXPECT_TRUE(m_dlg.IsEnding());
  EXPECT_TRUE(m_dlg.IsWindow()) << "destroyed when the pump runs";
  headless::PumpPending();
  EXPECT_FALSE(m_dlg.IsWindow());
}

TEST_F(HeadlessWindowTest, SystemMenuItemsAreRecorded) {
  CMenu* pMenu = m_dlg.GetSystemMenu(FALSE);
  ASSERT_NE(pMenu, nullptr);
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, "&About Zentor...");
  std::vector<headless::MenuItemRecord> items = headless::SystemMenuItems(m_dlg);
  // The record holds the two items appended here, in the order in which they were added.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].nFlags, MF_SEPARATOR);
  EXPECT_EQ(items[1].nID, static_cast<UINT_PTR>(IDM_ABOUTBOX));
  EXPECT_EQ(items[1].strText, "&About Zentor...");
  // The close command takes effect by the time the pending messages have been pumped, hence the
  // pump before the check.
  m_dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  headless::PumpPending();
  EXPECT_FALSE(m_dlg.IsWindow());
}

TEST(HeadlessModalTest, DoModalRunsTheHandlerAndReturnsTheEndValue) {
  headless::Reset();
  // The handler takes the place of the modal loop: DoModal calls it after OnInitDialog, and the
  // value given to EndDialog becomes DoModal's result.
  headless::SetModalHandler([](CDialogEx& dlg) {
    EXPECT_TRUE(headless::TypeText(dlg, IDC_DIRECTORY, "C:\\x"));
    dlg.EndDialog(IDOK);
  });
  CRecordingDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_events, (Events{"init", "change 1000"}));
  EXPECT_FALSE(dlg.IsWindow());

  // With no handler to end it, the dialog is cancelled as soon as it is up, so DoModal returns
  // instead of waiting for input that never comes.
  headless::SetModalHandler(nullptr);
  CRecordingDlg closedAtOnce;
  EXPECT_EQ(closedAtOnce.DoModal(), IDCANCEL);
  EXPECT_EQ(closedAtOnce.m_events, (Events{"init", "cancel"}));

  // No template has this ID, so the dialog cannot be built and DoModal returns -1.
  CDialogEx unknown(4242);
  EXPECT_EQ(unknown.DoModal(), -1);
  // An attempt counts even when it fails: 4242 is listed after the two dialogs that did open.
  EXPECT_EQ(headless::ModalDialogsShown(),
            (std::vector<UINT>{IDD_ZENTOR_DIALOG, IDD_ZENTOR_DIALOG, 4242}));
  headless::Reset();
}

TEST(HeadlessClipboardTest, TheClipboardHoldsTheTextPutThere) {
  headless::Reset();
  // The test opens no dialog and passes a null window.
  EXPECT_TRUE(AfxSetClipboardText(nullptr, "1BoatSLRHtKNngkdXEeobR76b53LETtpyT"));
  EXPECT_EQ(headless::ClipboardText(), "1BoatSLRHtKNngkdXEeobR76b53LETtpyT");
  headless::Reset();
}

}  // namespace
