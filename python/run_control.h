// What a run of the Python module and the thread that waits for it share:
// the run's request flags, how many of its steps are done out of how many,
// and whether it is over. With a progress callback the run waits at each
// step until the waiting thread has handed the step on, so that a callback
// that asks for a stop stops the run right there.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/request_flags.h"

namespace zentor::python {

struct RunState {
  long nDone = 0;
  long nTotal = 0;
  bool bFinished = false;
};

class CRunControl {
 public:
  explicit CRunControl(bool bWaitEachStep) : m_bWaitEachStep(bWaitEachStep) {}

  CRequestFlags& Flags() { return m_flags; }

  // From the run.
  void SetTotal(long nTotal);
  void Step(long nDone);
  void Finish();

  // From the waiting thread: the state once it changed from the one last
  // seen (without waiting at each step: once the run is over), or the wait
  // timed out.
  RunState Wait(std::chrono::milliseconds timeout);
  // The step was handed on: a run waiting at it goes on.
  void Acknowledge(long nDone);
  void RequestStop();

 private:
  bool m_bWaitEachStep;
  CRequestFlags m_flags;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  RunState m_state;
  RunState m_seen;
  long m_nAcknowledged = 0;
};

}  // namespace zentor::python
