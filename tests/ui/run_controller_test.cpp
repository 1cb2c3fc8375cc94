// The run controller without a window: a stand-in window whose thread is the
// test's own records what the controller asks of it, and holds the worker's
// calls until the test runs them. Start and its failure, the request flags
// around a run, and closing during a run: a pending Skip turned into a Stop,
// messages left out, a close asked inside a worker's call carried out after
// it, a second close while the first waits, and a window that is gone.
#include "ui/run_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Events = std::vector<std::string>;
using zentor::CRequestFlags;

constexpr auto kTimeout = 20s;

class StandInWindow : public CRunWindow {
 public:
  ~StandInWindow() override { JoinThreads(); }

  bool StartWorkerThread(std::function<void()> fnThread) override {
    if (m_bFailStart) return false;
    m_threads.emplace_back(std::move(fnThread));
    return true;
  }

  // From the worker: waits until the test thread has run the call, or the
  // window is gone.
  bool CallOnUiThread(const std::function<void()>& fnCall) override {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_bGone) return false;
    Call call{&fnCall};
    m_calls.push_back(&call);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return call.bDone || m_bGone; });
    return call.bDone;
  }

  void PumpMessagesUntil(const std::function<bool()>& fnDone) override {
    Record("pump");
    if (m_fnWhilePumping) std::exchange(m_fnWhilePumping, nullptr)();
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!fnDone()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the wait for the worker did not end";
        return;
      }
      RunOneCall(1ms);
    }
  }
  void PostCloseRequest() override { Record("close posted"); }
  void ShowRunState(bool bRunning) override { Record(bRunning ? "running" : "idle"); }
  void ShowMessageBox(const char* pszText) override {
    Record(std::string("message: ") + pszText);
    if (m_fnDuringMessage) std::exchange(m_fnDuringMessage, nullptr)();
  }

  // Runs one waiting call of the worker on this thread; false when none came
  // within the time.
  bool RunOneCall(std::chrono::milliseconds wait = kTimeout) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_changed.wait_for(lock, wait, [&] { return !m_calls.empty(); })) return false;
    Call* pCall = m_calls.front();
    m_calls.pop_front();
    lock.unlock();
    (*pCall->pfnCall)();
    lock.lock();
    pCall->bDone = true;
    m_changed.notify_all();
    return true;
  }
  // The window goes: waiting and later calls return without running.
  void Destroy() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_bGone = true;
    m_changed.notify_all();
  }
  void JoinThreads() {
    for (std::thread& thread : m_threads) {
      if (thread.joinable()) thread.join();
    }
  }
  Events TakeEvents() {
    std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_events, {});
  }

  bool m_bFailStart = false;
  std::function<void()> m_fnDuringMessage;  // once, inside the next message box
  std::function<void()> m_fnWhilePumping;   // once, when the next wait begins

 private:
  struct Call {
    const std::function<void()>* pfnCall;
    bool bDone = false;
  };
  void Record(std::string strEvent) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_events.push_back(std::move(strEvent));
  }

  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<Call*> m_calls;
  bool m_bGone = false;
  Events m_events;
  std::vector<std::thread> m_threads;
};

// A worker that behaves as a batch run does with its requests: it waits for
// one, goes on after a Skip (clearing the flags, as after a skipped file),
// and on a Stop shows "Stop requested." and ends the run.
class RunControllerTest : public ::testing::Test {
 protected:
  void StartRequestDrivenRun() {
    ASSERT_TRUE(m_run.Start([this](CRequestFlags& flags) {
      for (;;) {
        m_nWordsSeen.store(flags.Word());
        if (flags.IsSkipRequested()) {
          flags.Clear();
        } else if (flags.IsStopRequested()) {
          break;
        }
        std::this_thread::sleep_for(1ms);
      }
      m_run.ShowMessage("Stop requested.");
      m_run.Finish();
    }));
  }

  StandInWindow m_window;
  CRunController m_run{m_window};
  std::atomic<std::uint16_t> m_nWordsSeen{0};
};

TEST_F(RunControllerTest, RunGoesFromRunningToIdleWithTheFlagsClearedAtBothEnds) {
  m_run.RequestSkip();  // left from before: cleared by Start
  std::atomic<std::uint16_t> nWordAtStart{0xFFFF};
  ASSERT_TRUE(m_run.Start([&](CRequestFlags& flags) {
    nWordAtStart = flags.Word();
    flags.RequestStop();  // a request of the run's own, cleared by Finish
    m_run.ShowMessage("done");
    m_run.Finish();
  }));
  EXPECT_TRUE(m_run.IsActive());
  EXPECT_EQ(m_window.TakeEvents(), (Events{"running"}));
  ASSERT_TRUE(m_window.RunOneCall());
  ASSERT_TRUE(m_window.RunOneCall());
  m_window.JoinThreads();
  EXPECT_EQ(nWordAtStart.load(), 0);
  EXPECT_FALSE(m_run.IsActive());
  EXPECT_EQ(m_run.Flags().Word(), 0);
  EXPECT_EQ(m_window.TakeEvents(), (Events{"message: done", "idle"}));
  EXPECT_TRUE(m_run.EndBeforeClosing()) << "no run: the window may go at once";
  EXPECT_TRUE(m_window.TakeEvents().empty()) << "without waiting";
}

TEST_F(RunControllerTest, WorkerThatCannotStartIsReportedAndTheWindowReturnsToIdle) {
  m_window.m_bFailStart = true;
  m_run.RequestSkip();
  bool bRan = false;
  EXPECT_FALSE(m_run.Start([&](CRequestFlags&) { bRan = true; }));
  EXPECT_FALSE(bRan);
  EXPECT_FALSE(m_run.IsActive());
  EXPECT_EQ(m_run.Flags().Word(), 0);
  EXPECT_EQ(m_window.TakeEvents(),
            (Events{"running", "message: Unable to start the comparison.", "idle"}));
}

// Closing while the worker runs: whatever was pressed before, the worker sees
// a plain Stop, its message is left out, and the window may go once it has
// returned.
TEST_F(RunControllerTest, ClosingTurnsAnyRequestIntoAStopAndWaitsForTheWorker) {
  struct Case {
    const char* pszName;
    void (CRunController::*pfnPress)();  // null: nothing pressed
  };
  const Case kCases[] = {{"nothing", nullptr},
                         {"Stop", &CRunController::RequestStop},
                         {"Skip", &CRunController::RequestSkip}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszName);
    StandInWindow window;
    CRunController run(window);
    std::atomic<bool> bSkipSeen{false};
    ASSERT_TRUE(run.Start([&](CRequestFlags& flags) {
      while (!flags.IsStopRequested() || flags.IsSkipRequested()) {
        if (flags.IsSkipRequested()) bSkipSeen = true;
        std::this_thread::sleep_for(1ms);
      }
      run.ShowMessage("Stop requested.");
      run.Finish();
    }));
    // Pressed while the window is closing, so a Skip cannot reach the worker
    // before the close turns it into a Stop.
    window.m_fnWhilePumping = [&] {
      if (c.pfnPress != nullptr) (run.*c.pfnPress)();
    };
    EXPECT_TRUE(run.EndBeforeClosing());
    window.JoinThreads();
    EXPECT_FALSE(run.IsActive());
    EXPECT_TRUE(run.IsClosing());
    EXPECT_FALSE(bSkipSeen.load()) << "a Skip would go on with the next file";
    EXPECT_EQ(window.TakeEvents(), (Events{"running", "pump", "idle"})) << "no message";
  }
}

// The worker clears the flags after a skipped file; the wait puts the Stop
// back until the run has finished.
TEST_F(RunControllerTest, StopIsKeptWhileTheWorkerClearsTheFlags) {
  StartRequestDrivenRun();
  m_run.RequestSkip();
  EXPECT_TRUE(m_run.EndBeforeClosing());
  m_window.JoinThreads();
  EXPECT_EQ(m_nWordsSeen.load(), CRequestFlags::kStop);
  EXPECT_EQ(m_window.TakeEvents(), (Events{"running", "pump", "idle"}));
}

// Asked while the worker's message box is shown: waiting there would hold the
// worker for good, so the close is posted again once the call has returned.
TEST_F(RunControllerTest, CloseInsideAWorkerCallIsPostedAfterIt) {
  StartRequestDrivenRun();
  m_run.RequestStop();
  bool bMayGo = true;
  m_window.m_fnDuringMessage = [&] { bMayGo = m_run.EndBeforeClosing(); };
  ASSERT_TRUE(m_window.RunOneCall());  // the message box
  EXPECT_FALSE(bMayGo);
  EXPECT_EQ(m_window.TakeEvents(), (Events{"running", "message: Stop requested.", "close posted"}));
  EXPECT_TRUE(m_run.EndBeforeClosing()) << "the posted close waits for the worker";
  m_window.JoinThreads();
  EXPECT_FALSE(m_run.IsActive());
  EXPECT_EQ(m_window.TakeEvents(), (Events{"pump", "idle"}));
}

TEST_F(RunControllerTest, SecondCloseWhileTheFirstWaitsDoesNotEndTheWindowEarly) {
  StartRequestDrivenRun();
  bool bSecondMayGo = true;
  m_window.m_fnWhilePumping = [&] { bSecondMayGo = m_run.EndBeforeClosing(); };
  EXPECT_TRUE(m_run.EndBeforeClosing());
  EXPECT_FALSE(bSecondMayGo);
  m_window.JoinThreads();
  EXPECT_FALSE(m_run.IsActive());
}

// The window is gone: the worker's calls return at once, and the stop and the
// wait need no window.
TEST_F(RunControllerTest, WithoutTheWindowTheWorkerIsStoppedAndWaitedFor) {
  StartRequestDrivenRun();
  m_run.RequestSkip();
  m_window.Destroy();
  m_run.StopWithoutWindow();
  EXPECT_FALSE(m_run.IsActive());
  EXPECT_EQ(m_nWordsSeen.load(), CRequestFlags::kStop);
  m_window.JoinThreads();
  EXPECT_EQ(m_window.TakeEvents(), (Events{"running"}));
}

}  // namespace
