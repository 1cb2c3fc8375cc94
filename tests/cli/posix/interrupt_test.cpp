// Stop signals on POSIX: the first one requests a stop and nothing more, the
// second meets the default action, an ignored signal stays ignored, and
// removing the handler puts back the one before it.
#include "cli/interrupt.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor::cli::CInterruptScope;
using zentor::cli::InstallInterruptHandler;
using zentor::cli::RemoveInterruptHandler;

volatile sig_atomic_t g_nOtherHandlerCalls = 0;
void CountingHandler(int) {
  g_nOtherHandlerCalls = g_nOtherHandlerCalls + 1;
}

// Sets a disposition of a signal for one test and puts the old one back after it.
class SignalDisposition {
 public:
  SignalDisposition(void (*pHandler)(int), int nSignal = SIGINT) : m_nSignal(nSignal) {
    struct sigaction action {};
    action.sa_handler = pHandler;
    sigemptyset(&action.sa_mask);
    sigaction(m_nSignal, &action, &m_previous);
  }
  ~SignalDisposition() { sigaction(m_nSignal, &m_previous, nullptr); }
  SignalDisposition(const SignalDisposition&) = delete;
  SignalDisposition& operator=(const SignalDisposition&) = delete;

 private:
  int m_nSignal;
  struct sigaction m_previous {};
};

TEST(Interrupt, FirstStopSignalRequestsAStopOnly) {
  for (int nSignal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(nSignal));
    SignalDisposition restore(CountingHandler, nSignal);
    g_nOtherHandlerCalls = 0;
    CRequestFlags flags;
    {
      CInterruptScope scope(flags);
      ASSERT_EQ(raise(nSignal), 0);
      EXPECT_TRUE(flags.IsStopRequested());
      EXPECT_FALSE(flags.IsSkipRequested());
      EXPECT_EQ(flags.Word(), CRequestFlags::kStop);
    }
    EXPECT_EQ(g_nOtherHandlerCalls, 0);
  }
}

TEST(Interrupt, RemovingPutsBackThePreviousHandler) {
  SignalDisposition restore(CountingHandler);
  g_nOtherHandlerCalls = 0;
  CRequestFlags flags;
  ASSERT_TRUE(InstallInterruptHandler(flags));
  RemoveInterruptHandler();
  ASSERT_EQ(raise(SIGINT), 0);
  EXPECT_EQ(g_nOtherHandlerCalls, 1);
  EXPECT_FALSE(flags.IsStopRequested());
}

TEST(Interrupt, AnIgnoredSignalStaysIgnored) {
  SignalDisposition ignoreHangUp(SIG_IGN, SIGHUP);
  SignalDisposition ignoreInterrupt(SIG_IGN, SIGINT);
  CRequestFlags flags;
  CInterruptScope scope(flags);
  ASSERT_EQ(raise(SIGINT), 0);  // still ignored: the test goes on
  ASSERT_EQ(raise(SIGHUP), 0);
  EXPECT_FALSE(flags.IsStopRequested());
  ASSERT_EQ(raise(SIGTERM), 0);
  EXPECT_TRUE(flags.IsStopRequested()) << "the signals not ignored are still handled";
}

// Any second stop signal, of the same kind or not, meets the default action.
TEST(InterruptDeathTest, SecondStopSignalEndsTheProgramWithTheDefaultAction) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int kPairs[][2] = {{SIGINT, SIGINT}, {SIGTERM, SIGHUP}, {SIGHUP, SIGINT}};
  for (const auto& pair : kPairs) {
    EXPECT_EXIT(
        {
          for (int nSignal : {SIGINT, SIGTERM, SIGHUP}) signal(nSignal, SIG_DFL);
          CRequestFlags flags;
          if (!InstallInterruptHandler(flags)) _exit(3);
          raise(pair[0]);
          if (!flags.IsStopRequested()) _exit(4);
          raise(pair[1]);
          _exit(5);
        },
        ::testing::KilledBySignal(pair[1]), "");
  }
}

}  // namespace
