// The headless window layer's contract, as a dialog written against the layer
// relies on it: dialogs built from the program's templates, the message map,
// change and click notifications, timers under the test's clock, list boxes,
// message boxes, and calls from other threads that wait for the window thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "res/resource.h"

namespace {

using namespace std::chrono_literals;

// A dialog on the main template that records what reaches its handlers.
class CRecordingDlg : public CDialogEx {
 public:
  CRecordingDlg() : CDialogEx(IDD_ZENTOR_DIALOG) {}

  // The base call comes first, so the record is made once the base's own setup is done. The
  // fixture clears this "init" after opening its dialog. The DoModal test does not, and expects it
  // as the first event.
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    m_events.push_back("init");
    return TRUE;
  }

  // Order matters: the event is recorded even when closing is refused, then the hook runs while
  // the window and its controls still exist, and the base call that ends the dialog comes last.
  // With m_bRefuseCancel set the base call is skipped and the dialog stays open.
  void OnCancel() override {
    m_events.push_back("cancel");
    if (m_fnBeforeCancel) m_fnBeforeCancel(*this);
    if (!m_bRefuseCancel) CDialogEx::OnCancel();
  }

  std::vector<std::string> m_events;
  std::vector<UINT_PTR> m_timers;
  // Empty unless a test sets it. OnCancel checks it first, because calling an empty std::function
  // throws.
  std::function<void(CRecordingDlg&)> m_fnBeforeCancel;
  bool m_bRefuseCancel = false;
  // True makes each timer fire once, since the handler kills it. False leaves it repeating.
  bool m_bKillTimerWhenFired = true;
  // The initial text tells an OnDestroy that never ran from one that found an empty status.
  std::string m_strStatusAtDestroy = "(not destroyed)";

 protected:
  // The number in this and the following event texts is a plain literal, not taken from the
  // resource constants. Which control leads to which handler is decided by the message map alone,
  // so the two must be kept in step.
  void OnDirectoryChange() { m_events.push_back("change 1000"); }
  void OnFilterChange() { m_events.push_back("change 1006"); }
  void OnRun() { m_events.push_back("click 1007"); }
  void OnStop() { m_events.push_back("click 1008"); }
  void OnSubFolders() { m_events.push_back("click 1019"); }
  void OnListSelection() { m_events.push_back("select 1004"); }
  // Returning the sum lets the sender check both parameters and the result in one go: 40 and 2
  // must come back as 42.
  LRESULT OnPing(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }

  // Only the timer that fired is killed, so the handling of timer 1000 leaves timer 1001 running.
  void OnTimer(UINT_PTR nIDEvent) {
    m_timers.push_back(nIDEvent);
    if (m_bKillTimerWhenFired) KillTimer(nIDEvent);
    CDialogEx::OnTimer(nIDEvent);
  }

  // Reads the status after the base's OnDestroy, which works only while the controls outlive this
  // handler. The buffer keeps at most 63 characters of the text.
  void OnDestroy() {
    CDialogEx::OnDestroy();
    char szStatus[64] = {};
    GetDlgItemText(IDC_STATUS, szStatus, sizeof(szStatus));
    m_strStatusAtDestroy = szStatus;
  }

  DECLARE_MESSAGE_MAP()
};

// Messages from WM_APP upwards are left to applications, so this one cannot clash with a system
// message or a control's.
constexpr UINT WM_PING = WM_APP + 1;

// The status text and the quick filter have no entry here, so setting them leaves m_events as it
// was. The timer and destroy entries name no handler: they bind to OnTimer and OnDestroy by those
// fixed names.
BEGIN_MESSAGE_MAP(CRecordingDlg, CDialogEx)
ON_EN_CHANGE(IDC_DIRECTORY, &CRecordingDlg::OnDirectoryChange)
ON_EN_CHANGE(IDC_FILTER, &CRecordingDlg::OnFilterChange)
ON_BN_CLICKED(IDC_RUN, &CRecordingDlg::OnRun)
ON_BN_CLICKED(IDC_STOP, &CRecordingDlg::OnStop)
ON_BN_CLICKED(IDC_SUB_FOLDERS, &CRecordingDlg::OnSubFolders)
ON_LBN_SELCHANGE(IDC_FILE_LIST, &CRecordingDlg::OnListSelection)
ON_MESSAGE(WM_PING, &CRecordingDlg::OnPing)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

// A derived dialog without a map of its own entries still gets its base's.
class CDerivedDlg : public CRecordingDlg {
 protected:
  // Not virtual: it merely hides the base's OnRun. A click arrives here because this class's map
  // is searched before its base's, and the base handler does not run as well.
  void OnRun() { m_events.push_back("derived click 1007"); }
  DECLARE_MESSAGE_MAP()
};

// The second argument links this map to the base's, where an ID without an entry here, such as
// IDC_DIRECTORY, is looked up next.
BEGIN_MESSAGE_MAP(CDerivedDlg, CRecordingDlg)
ON_BN_CLICKED(IDC_RUN, &CDerivedDlg::OnRun)
END_MESSAGE_MAP()

class HeadlessWindowTest : public ::testing::Test {
 protected:
  // The layer's state is shared by the whole process, so it is reset before the dialog opens. If
  // opening fails, the assertion also keeps the test body from running. Clearing the events drops
  // "init", so tests see only what they cause themselves.
  void SetUp() override {
    headless::Reset();
    ASSERT_TRUE(headless::OpenDialog(m_dlg));
    m_dlg.m_events.clear();
  }
  // Threads are waited for before the reset, and before m_dlg is destroyed after this method, so
  // that no worker still uses the dialog.
  void TearDown() override {
    EXPECT_TRUE(headless::WaitForThreads());
    headless::Reset();
  }

  // Holds up to 255 characters; a test with longer texts has to read them with a buffer of its
  // own.
  std::string Text(int nID) {
    char szText[256] = {};
    m_dlg.GetDlgItemText(nID, szText, sizeof(szText));
    return szText;
  }

  // The cast is unchecked and the pointer is dereferenced, so the dialog must be open. That the
  // control really is a CListBox is checked with dynamic_cast in
  // ControlsComeAsWrappersOfTheirKind.
  CListBox& List() { return *static_cast<CListBox*>(m_dlg.GetDlgItem(IDC_FILE_LIST)); }

  CRecordingDlg m_dlg;
};

TEST_F(HeadlessWindowTest, DialogIsBuiltFromItsTemplate) {
  char szCaption[64] = {};
  m_dlg.GetWindowText(szCaption, sizeof(szCaption));
  EXPECT_STREQ(szCaption, "Morvane - Zentor V1.3");
  for (int nID : {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1014,
                  1015, 1016, 1017, 1019}) {
    EXPECT_NE(m_dlg.GetDlgItem(nID), nullptr) << nID;
  }
  EXPECT_EQ(m_dlg.GetDlgItem(1012), nullptr);
  EXPECT_TRUE(m_dlg.GetDlgItem(IDC_RUN)->IsWindowEnabled());
  EXPECT_FALSE(m_dlg.GetDlgItem(IDC_STOP)->IsWindowEnabled());
  EXPECT_FALSE(m_dlg.GetDlgItem(IDC_SKIP)->IsWindowEnabled());
  EXPECT_EQ(Text(IDC_RUN), "Run");
  EXPECT_EQ(Text(IDC_SUB_FOLDERS), "Sub Folders");
  // The same style is why TypeText on this control is refused in the typing test.
  EXPECT_NE(m_dlg.GetDlgItem(IDC_DONATION_ADDRESS)->GetStyle() & ES_READONLY, 0u);
  RECT list = headless::TemplateRect(m_dlg, IDC_FILE_LIST);
  EXPECT_EQ(list.left, 167);
  // A RECT holds edges, not sizes, so the bottom is the top plus the height: 76 + 302 = 378.
  EXPECT_EQ(list.bottom, 76 + 302);
}

TEST_F(HeadlessWindowTest, ControlsComeAsWrappersOfTheirKind) {
  EXPECT_NE(dynamic_cast<CEdit*>(m_dlg.GetDlgItem(IDC_DIRECTORY)), nullptr);
  EXPECT_NE(dynamic_cast<CButton*>(m_dlg.GetDlgItem(IDC_RUN)), nullptr);
  EXPECT_NE(dynamic_cast<CListBox*>(m_dlg.GetDlgItem(IDC_FILE_LIST)), nullptr);
  EXPECT_NE(dynamic_cast<CComboBox*>(m_dlg.GetDlgItem(IDC_QUICK_FILTER)), nullptr);
  EXPECT_NE(dynamic_cast<CStatic*>(m_dlg.GetDlgItem(IDC_STATUS)), nullptr);
  // Other tests keep such a pointer across several calls and rely on its staying the control's one
  // wrapper.
  EXPECT_EQ(m_dlg.GetDlgItem(IDC_RUN), m_dlg.GetDlgItem(IDC_RUN)) << "one wrapper per control";
}

TEST_F(HeadlessWindowTest, QuickFilterListHoldsTheTemplateDataAfterInit) {
  auto* pCombo = static_cast<CComboBox*>(m_dlg.GetDlgItem(IDC_QUICK_FILTER));
  std::vector<std::string> items;
  for (int i = 0; i < pCombo->GetCount(); ++i) {
    // GetLBText takes no buffer size, so the array must have room for the longest item and its
    // terminator; "0.995" needs 6 of the 16.
    char szItem[16] = {};
    ASSERT_EQ(pCombo->GetLBText(i, szItem), pCombo->GetLBTextLen(i));
    items.push_back(szItem);
  }
  // The order is that of the template, not a sorted one, which would put "0.95" directly after
  // "0".
  EXPECT_EQ(items, (std::vector<std::string>{"0", "1", "0.995", "0.99", "0.95"}));
  EXPECT_EQ(Text(IDC_QUICK_FILTER), "") << "the edit field starts empty";
}

TEST_F(HeadlessWindowTest, SettingAnEditTextRaisesItsChangeNotification) {
  m_dlg.SetDlgItemText(IDC_DIRECTORY, "C:\\data");
  m_dlg.GetDlgItem(IDC_FILTER)->SetWindowText("*.*");
  m_dlg.SetDlgItemText(IDC_DIRECTORY, "C:\\data");  // the same text again
  m_dlg.SetDlgItemText(IDC_STATUS, "static texts notify nobody");
  m_dlg.SetDlgItemText(IDC_QUICK_FILTER, "0.5");
  // Five texts are set but three events arrive: repeating the same text still notifies, while the
  // status and the quick filter have no handler in the map.
  EXPECT_EQ(m_dlg.m_events,
            (std::vector<std::string>{"change 1000", "change 1006", "change 1000"}));
  EXPECT_EQ(Text(IDC_DIRECTORY), "C:\\data");
  EXPECT_EQ(Text(IDC_QUICK_FILTER), "0.5");
}

TEST_F(HeadlessWindowTest, UserTypingAndClickingRespectTheControlState) {
  EXPECT_TRUE(headless::TypeText(m_dlg, IDC_FILTER, "*.bin"));
  EXPECT_FALSE(headless::TypeText(m_dlg, IDC_DONATION_ADDRESS, "read-only"));
  EXPECT_TRUE(headless::Click(m_dlg, IDC_RUN));
  EXPECT_FALSE(headless::Click(m_dlg, IDC_STOP)) << "Stop starts disabled";
  m_dlg.GetDlgItem(IDC_STOP)->EnableWindow(TRUE);
  EXPECT_TRUE(headless::Click(m_dlg, IDC_STOP));
  // EnableWindow returns whether the control was disabled before the call, not whether the call
  // succeeded, so two identical calls give FALSE and then TRUE.
  EXPECT_EQ(m_dlg.GetDlgItem(IDC_FILTER)->EnableWindow(FALSE), FALSE) << "was enabled";
  EXPECT_EQ(m_dlg.GetDlgItem(IDC_FILTER)->EnableWindow(FALSE), TRUE) << "was disabled";
  EXPECT_FALSE(headless::TypeText(m_dlg, IDC_FILTER, "ignored"));
  // Six inputs, three events: an input that is refused neither reaches a handler nor changes the
  // text.
  EXPECT_EQ(m_dlg.m_events, (std::vector<std::string>{"change 1006", "click 1007", "click 1008"}));
  EXPECT_EQ(Text(IDC_FILTER), "*.bin");
}

TEST_F(HeadlessWindowTest, CheckBoxTogglesOnClickButNotOnCheck) {
  EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_SUB_FOLDERS), BST_UNCHECKED);
  ASSERT_TRUE(headless::Click(m_dlg, IDC_SUB_FOLDERS));
  EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_SUB_FOLDERS), BST_CHECKED);
  m_dlg.CheckDlgButton(IDC_SUB_FOLDERS, BST_UNCHECKED);
  EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_SUB_FOLDERS), BST_UNCHECKED);
  // The state changed twice but only the click notified; CheckDlgButton sets the box silently.
  EXPECT_EQ(m_dlg.m_events, (std::vector<std::string>{"click 1019"}));
}

TEST_F(HeadlessWindowTest, TextsAreReadWithinTheGivenLimit) {
  const std::string strLong(2000, 'x');
  m_dlg.SetDlgItemText(IDC_SOURCE_FILE, strLong.c_str());
  EXPECT_EQ(m_dlg.GetDlgItem(IDC_SOURCE_FILE)->GetWindowTextLength(), 2000);
  // Filled with '?' so that the text and its end must come from the call and not from a buffer
  // that was zero already.
  std::vector<char> buffer(1023, '?');
  EXPECT_EQ(m_dlg.GetDlgItemText(IDC_SOURCE_FILE, buffer.data(), 1023), 1022u);
  EXPECT_EQ(std::string(buffer.data()), strLong.substr(0, 1022));
  // With a limit of one only the terminator fits: no characters are counted, yet the '?' must be
  // overwritten.
  char szTiny[1] = {'?'};
  EXPECT_EQ(m_dlg.GetDlgItemText(IDC_SOURCE_FILE, szTiny, 1), 0u);
  EXPECT_EQ(szTiny[0], '\0');
}

TEST_F(HeadlessWindowTest, TimersFireOnTheTestClockAndRestartWhenSetAgain) {
  m_dlg.SetTimer(1000, 1000);
  headless::AdvanceTime(999ms);
  EXPECT_TRUE(m_dlg.m_timers.empty());
  m_dlg.KillTimer(1000);
  m_dlg.SetTimer(1000, 1000);  // restarted at 999: due at 1999
  m_dlg.SetTimer(1001, 1500);  // due at 2499
  // The clock is now at 1998. The first schedule would have fired at 1000, so silence here shows
  // that the delay was counted anew from 999.
  headless::AdvanceTime(999ms);
  EXPECT_TRUE(m_dlg.m_timers.empty());
  headless::AdvanceTime(1ms);
  EXPECT_EQ(m_dlg.m_timers, (std::vector<UINT_PTR>{1000}));
  EXPECT_FALSE(headless::IsTimerSet(m_dlg, 1000)) << "the handler killed it";
  // The clock goes to 6999, but timer 1001 is killed by its handler when it fires at 2499, so this
  // long step adds one entry and not several.
  headless::AdvanceTime(5000ms);
  EXPECT_EQ(m_dlg.m_timers, (std::vector<UINT_PTR>{1000, 1001}));
  EXPECT_FALSE(headless::FireTimer(m_dlg, 1000)) << "not set";
}

TEST_F(HeadlessWindowTest, TimerKeepsFiringUntilKilled) {
  m_dlg.m_bKillTimerWhenFired = false;
  m_dlg.SetTimer(7, 100);
  // Due at 100, 200 and 300, so three firings; the remaining 50 ms are not enough for a fourth.
  // FireTimer below then delivers one without moving the clock.
  headless::AdvanceTime(350ms);
  EXPECT_EQ(m_dlg.m_timers, (std::vector<UINT_PTR>{7, 7, 7}));
  EXPECT_TRUE(headless::FireTimer(m_dlg, 7));
  EXPECT_EQ(m_dlg.m_timers.size(), 4u);
}

TEST_F(HeadlessWindowTest, SortedListBoxOrdersEntriesIgnoringCase) {
  CListBox& list = List();
  // "Alpha.bin" and "alpha.bin" are equal in this order, so the one added later shows where an
  // equal entry lands. "ALPHA2" follows both because '.' sorts before '2'.
  for (const char* pszName : {"beta.bin", "Alpha.bin", "gamma", "ALPHA2", "alpha.bin", "_x"}) {
    EXPECT_GE(list.AddString(pszName), 0);
  }
  std::vector<std::string> names;
  for (int i = 0; i < list.GetCount(); ++i) {
    // GetTextLen leaves out the terminator and GetText takes no size, hence the extra character.
    std::vector<char> text(static_cast<size_t>(list.GetTextLen(i)) + 1);
    EXPECT_EQ(list.GetText(i, text.data()), list.GetTextLen(i));
    names.push_back(text.data());
  }
  // Letters compare as their lower case; '_', '.' and digits sort before them;
  // a new entry goes before those equal to it.
  EXPECT_EQ(names, (std::vector<std::string>{"_x", "alpha.bin", "Alpha.bin", "ALPHA2", "beta.bin",
                                             "gamma"}));
  // AddString returns the place the entry took: four entries hold 0 to 3, so "Beta" gets 4 and
  // "beta.bin" moves to 5.
  EXPECT_EQ(list.AddString("Beta"), 4) << "before beta.bin, of which it is a prefix";
  EXPECT_EQ(list.GetTextLen(99), LB_ERR);
  list.ResetContent();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(HeadlessWindowTest, ExtendedSelectionReportsSelectedEntriesInListOrder) {
  CListBox& list = List();
  // Added in reverse, but the list sorts them, so the indexes below mean 0 = "a" to 3 = "d".
  for (const char* pszName : {"d", "c", "b", "a"}) list.AddString(pszName);
  EXPECT_EQ(list.GetSelCount(), 0);
  // Two entries given out of order raise one notification, and GetSelItems later returns them in
  // ascending order.
  ASSERT_TRUE(headless::SelectListItems(m_dlg, IDC_FILE_LIST, {3, 0}));
  EXPECT_EQ(m_dlg.m_events, (std::vector<std::string>{"select 1004"}));
  list.SetSel(1, TRUE);
  int indexes[8] = {};
  ASSERT_EQ(list.GetSelCount(), 3);
  ASSERT_EQ(list.GetSelItems(8, indexes), 3);
  EXPECT_EQ(std::vector<int>(indexes, indexes + 3), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(list.GetSelItems(2, indexes), 2) << "no more than asked for";
  // Index -1 addresses all entries at once.
  list.SetSel(-1, FALSE);
  EXPECT_EQ(list.GetSelCount(), 0);
  // Four entries end at index 3, so 4 is refused.
  EXPECT_FALSE(headless::SelectListItems(m_dlg, IDC_FILE_LIST, {4}));
}

TEST_F(HeadlessWindowTest, MessageBoxesAreRecordedAndAnswered) {
  EXPECT_EQ(AfxMessageBox("Quick filter must be between 0 and 1", MB_OK), IDOK);
  // The answer has to be set before the box is shown, as the call returns at once with it.
  headless::SetMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(m_dlg.MessageBox("Second", nullptr, MB_OKCANCEL), IDCANCEL);
  std::vector<headless::MessageBoxRecord> boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].strText, "Quick filter must be between 0 and 1");
  EXPECT_EQ(boxes[0].nType, MB_OK);
  EXPECT_TRUE(boxes[0].bFromWindowThread);
  EXPECT_EQ(boxes[1].nType, MB_OKCANCEL);
}

TEST_F(HeadlessWindowTest, MessageMapReachesCustomMessagesAndTheBaseClassMap) {
  EXPECT_EQ(m_dlg.SendMessage(WM_PING, 40, 2), 42);
  // Ends the use of the fixture's dialog, so that the derived one starts from a fresh layer.
  headless::Reset();
  CDerivedDlg derived;
  ASSERT_TRUE(headless::OpenDialog(derived));
  derived.m_events.clear();
  headless::Click(derived, IDC_RUN);
  headless::TypeText(derived, IDC_DIRECTORY, "x");
  EXPECT_EQ(derived.m_events, (std::vector<std::string>{"derived click 1007", "change 1000"}));
  // This dialog is local and gone before TearDown runs, so it is closed here.
  EXPECT_TRUE(headless::CloseDialog(derived));
}

// A worker's call must not return before the window thread has handled it.
TEST_F(HeadlessWindowTest, CallFromAnotherThreadWaitsUntilTheWindowThreadPumps) {
  std::atomic<bool> bReturned{false};
  // Needs no atomic: the call that writes it runs on the window thread, which also reads it below.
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
    std::this_thread::yield();
  }
  // One call and not two: the worker is held in SetWindowText and has not reached
  // CallOnWindowThread yet.
  ASSERT_EQ(headless::PendingCallCount(), 1);
  EXPECT_FALSE(bReturned);
  EXPECT_EQ(Text(IDC_STATUS), "") << "not handled before the pump";
  // Pumping has to come before the join. The worker waits for this thread to handle its calls, so
  // joining first would leave each waiting for the other.
  EXPECT_TRUE(headless::PumpUntil([&] { return bReturned.load(); }));
  worker.join();
  EXPECT_EQ(Text(IDC_STATUS), "Comparing 1 of 2 (a.bin) ");
  EXPECT_EQ(callThread, std::this_thread::get_id());
}

// Closing during a run: the dialog waits for its worker while the worker's
// calls (status text, a message box, the controls) keep being handled.
UINT WorkerProc(LPVOID pParam) {
  auto* pDlg = static_cast<CRecordingDlg*>(pParam);
  CWnd* pStatus = pDlg->GetDlgItem(IDC_STATUS);
  // Each of these calls waits for the window thread, so they take effect in the order written and
  // "worker done" is the text that remains for OnDestroy to read.
  pStatus->SetWindowText("Stop requested.");
  AfxMessageBox("Stop requested.", MB_OK);
  pDlg->GetDlgItem(IDC_RUN)->EnableWindow(TRUE);
  pStatus->SetWindowText("");
  pStatus->SetWindowText("worker done");
  return 0;
}

TEST_F(HeadlessWindowTest, ClosingWaitsForTheWorkerWhileItsCallsFlow) {
  std::atomic<bool> bWorkerDone{false};
  m_dlg.GetDlgItem(IDC_RUN)->EnableWindow(FALSE);
  // Runs inside OnCancel, before the base ends the dialog. It must wait with messages, since a
  // plain wait would block the thread that the worker's calls depend on. The flag shows that the
  // worker has made its last call, the count that none is left unhandled.
  m_dlg.m_fnBeforeCancel = [&](CRecordingDlg& dlg) {
    EXPECT_TRUE(dlg.WaitWithMessages(
        [&] { return headless::PendingCallCount() == 0 && bWorkerDone.load(); }));
  };
  // The thread function gets a single pointer, and a lambda that captured something could not be
  // passed as a function pointer, so both values travel in this struct. It lives on the test's
  // stack, which the worker must not outlast.
  struct Job {
    CRecordingDlg* pDlg;
    std::atomic<bool>* pDone;
  } job{&m_dlg, &bWorkerDone};
  CWinThread* pThread = AfxBeginThread(
      [](LPVOID pParam) -> UINT {
        auto* pJob = static_cast<Job*>(pParam);
        WorkerProc(pJob->pDlg);
        *pJob->pDone = true;
        return 0;
      },
      &job);
  ASSERT_NE(pThread, nullptr);
  // Runs the whole chain: OnCancel, the hook's wait for the worker, the base's OnCancel, then
  // OnDestroy, which copies the status checked next.
  EXPECT_TRUE(headless::CloseDialog(m_dlg));
  EXPECT_EQ(m_dlg.m_strStatusAtDestroy, "worker done");
  EXPECT_EQ(m_dlg.m_hWnd, nullptr);
  std::vector<headless::MessageBoxRecord> boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].strText, "Stop requested.");
  EXPECT_FALSE(boxes[0].bFromWindowThread);
}

TEST_F(HeadlessWindowTest, ThreadStartCanBeMadeToFail) {
  // Affects one start only: the next one returns null, and the one after it runs normally.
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
  // The count is final only once the thread has ended; the thread also writes to a local of this
  // test.
  EXPECT_TRUE(headless::WaitForThreads());
  EXPECT_EQ(nRuns, 1);
}

TEST_F(HeadlessWindowTest, ClosingRunsCancelThenDestroyWithControlsStillThere) {
  m_dlg.SetDlgItemText(IDC_STATUS, "last words");
  // Fetched before closing and used again afterwards, so the wrapper object has to outlive its
  // window.
  CWnd* pStatus = m_dlg.GetDlgItem(IDC_STATUS);
  EXPECT_TRUE(headless::CloseDialog(m_dlg));
  EXPECT_EQ(m_dlg.m_events, (std::vector<std::string>{"cancel"}));
  EXPECT_EQ(m_dlg.m_strStatusAtDestroy, "last words");
  EXPECT_FALSE(m_dlg.IsWindow());
  // A wrapper handed out earlier is now inert.
  char szText[16] = {'?'};
  EXPECT_EQ(pStatus->GetWindowText(szText, sizeof(szText)), 0);
  EXPECT_EQ(pStatus->m_hWnd, nullptr);
  // With the window gone the call reports false instead of waiting for a pump.
  EXPECT_FALSE(m_dlg.CallOnWindowThread([] {}));
}

TEST_F(HeadlessWindowTest, DialogWhoseCancelRefusesStaysOpen) {
  m_dlg.m_bRefuseCancel = true;
  EXPECT_FALSE(headless::CloseDialog(m_dlg));
  EXPECT_TRUE(m_dlg.IsWindow());
  // What a click on an OK button sends. It ends the dialog through OK, so the refusal in OnCancel
  // does not apply. Ending only marks the dialog; the window goes in PumpPending.
  m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
  EXPECT_TRUE(m_dlg.IsEnding());
  EXPECT_TRUE(m_dlg.IsWindow()) << "destroyed when the pump runs";
  headless::PumpPending();
  EXPECT_FALSE(m_dlg.IsWindow());
}

TEST_F(HeadlessWindowTest, SystemMenuTakesItemsAndItsCloseCommandCloses) {
  CMenu* pMenu = m_dlg.GetSystemMenu(FALSE);
  ASSERT_NE(pMenu, nullptr);
  pMenu->AppendMenu(MF_SEPARATOR);
  pMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, "&About Zentor...");
  std::vector<headless::MenuItemRecord> items = headless::SystemMenuItems(m_dlg);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].nFlags, MF_SEPARATOR);
  EXPECT_EQ(items[1].nID, static_cast<UINT_PTR>(IDM_ABOUTBOX));
  EXPECT_EQ(items[1].strText, "&About Zentor...");
  // Takes the same way as CloseDialog, through OnCancel, as the single "cancel" event shows.
  m_dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  headless::PumpPending();
  EXPECT_FALSE(m_dlg.IsWindow());
  EXPECT_EQ(m_dlg.m_events, (std::vector<std::string>{"cancel"}));
}

TEST(HeadlessModalTest, DoModalRunsTheHandlerAndReturnsTheEndValue) {
  headless::Reset();
  // Set before DoModal, which returns only when the dialog has ended; the handler plays the user
  // and must end it. The value given to EndDialog is what DoModal returns.
  headless::SetModalHandler([](CDialogEx& dlg) {
    EXPECT_TRUE(headless::TypeText(dlg, IDC_DIRECTORY, "C:\\x"));
    dlg.EndDialog(IDOK);
  });
  CRecordingDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_events, (std::vector<std::string>{"init", "change 1000"}));
  EXPECT_FALSE(dlg.IsWindow());

  // Without a handler nobody could end the dialog, so it is cancelled at once, through OnCancel.
  headless::SetModalHandler(nullptr);
  CRecordingDlg closedAtOnce;
  EXPECT_EQ(closedAtOnce.DoModal(), IDCANCEL);
  EXPECT_EQ(closedAtOnce.m_events, (std::vector<std::string>{"init", "cancel"}));

  // No template has this ID, so DoModal fails with -1, yet the attempt still counts among the
  // dialogs shown.
  CDialogEx unknown(4242);
  EXPECT_EQ(unknown.DoModal(), -1);
  EXPECT_EQ(headless::ModalDialogsShown(),
            (std::vector<UINT>{IDD_ZENTOR_DIALOG, IDD_ZENTOR_DIALOG, 4242}));
  headless::Reset();
}

TEST(HeadlessResourcesTest, StringsIconsManualAndClipboard) {
  headless::Reset();
  char szAbout[64] = {};
  // The length counts the ampersand but not the terminator: 16 characters.
  EXPECT_EQ(AfxLoadString(IDS_ABOUTBOX, szAbout, sizeof(szAbout)), 16);
  EXPECT_STREQ(szAbout, "&About Zentor...");
  // The buffer still holds the earlier text, so the empty string below shows that a failed load
  // clears it.
  EXPECT_EQ(AfxLoadString(4242, szAbout, sizeof(szAbout)), 0);
  EXPECT_STREQ(szAbout, "");
  CWinApp app;
  EXPECT_NE(app.LoadIcon(IDR_MAINFRAME), nullptr);
  EXPECT_EQ(app.LoadIcon(4242), nullptr);
  std::vector<unsigned char> manual;
  ASSERT_TRUE(AfxLoadResourceData(IDR_MANUAL, manual));
  // Every RTF document starts with these six characters, so the check does not depend on the
  // manual's wording.
  EXPECT_EQ(std::string(manual.begin(), manual.begin() + 6), "{\\rtf1");
  EXPECT_FALSE(AfxLoadResourceData(4242, manual));
  EXPECT_TRUE(AfxSetClipboardText(nullptr, "1BoatSLRHtKNngkdXEeobR76b53LETtpyT"));
  EXPECT_EQ(headless::ClipboardText(), "1BoatSLRHtKNngkdXEeobR76b53LETtpyT");
}

}  // namespace
