// Ctrl-C on Windows: the console's control event requests a stop.
#include "cli/interrupt.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <thread>

using namespace zentor;  // the engine and batch names under test

namespace {

using zentor::cli::CInterruptScope;
using zentor::cli::InstallInterruptHandler;
using zentor::cli::RemoveInterruptHandler;

TEST(Interrupt, CtrlCRequestsAStop) {
  CRequestFlags flags;
  CInterruptScope scope(flags);
  // A console of its own, so that the Ctrl-C reaches no other process (such as
  // the one that runs the tests); standard output and error stay where they are.
  FreeConsole();
  AllocConsole();
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
    GTEST_SKIP() << "Ctrl-C cannot be sent to this process (error " << GetLastError() << ")";
  }
  // The console runs the handler on a thread of its own.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!flags.IsStopRequested() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(flags.IsStopRequested());
  EXPECT_FALSE(flags.IsSkipRequested());
}

}  // namespace
