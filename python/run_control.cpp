// The state a run shares with the thread that waits for it.
#include "python/run_control.h"

namespace zentor::python {

void CRunControl::SetTotal(long nTotal) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_state.nTotal = nTotal;
  m_changed.notify_all();
}

void CRunControl::Step(long nDone) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_state.nDone = nDone;
  // Without a callback no one waits for the steps: the waiting thread is
  // woken at the end (or by its poll) only, not once per target.
  if (!m_bWaitEachStep) return;
  m_changed.notify_all();
  m_changed.wait(lock, [&] { return m_nAcknowledged >= nDone || m_flags.IsStopRequested(); });
}

void CRunControl::Finish() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_state.bFinished = true;
  m_changed.notify_all();
}

RunState CRunControl::Wait(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_changed.wait_for(lock, timeout, [&] {
    return m_state.bFinished ||
           (m_bWaitEachStep && (m_state.nDone != m_seen.nDone || m_state.nTotal != m_seen.nTotal));
  });
  m_seen = m_state;
  return m_state;
}

void CRunControl::Acknowledge(long nDone) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  if (nDone > m_nAcknowledged) m_nAcknowledged = nDone;
  m_changed.notify_all();
}

void CRunControl::RequestStop() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  m_flags.RequestStop();
  m_changed.notify_all();
}

}  // namespace zentor::python
