// Workers, a shared next-target counter and one condition variable that tells
// the handing-on thread when another result is ready.
#include "batch/parallel_targets.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zentor {

namespace {

// Shared state of one parallel run. Workers draw indexes from m_nNext and mark them in m_done; the
// handing-on thread sleeps in WaitFor until the index it needs is marked. Targets may finish in
// any order, as the flags are kept per target.
class CTargetQueue {
 public:
  CTargetQueue(long nTargets, const CompareTargetFn& compare)
      : m_nTargets(nTargets), m_compare(compare), m_done(static_cast<std::size_t>(nTargets)) {}

  void Work(int nWorker) {
    for (;;) {
      // The atomic step gives each index to exactly one worker. The counter may run past the end:
      // with 3 targets and 2 workers, 0 to 2 are compared, and 3 and 4 send the workers home.
      const long j = m_nNext.fetch_add(1);
      if (j >= m_nTargets || m_bEnd.load()) return;
      m_compare(j, nWorker);
      {
        // Setting the flag under the mutex keeps a wake-up from being lost between WaitFor's test
        // and its sleep, and makes what the comparison wrote visible to the thread that sees the
        // flag.
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done[static_cast<std::size_t>(j)] = true;
      }
      m_ready.notify_all();
    }
  }

  void WaitFor(long j) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ready.wait(lock, [&] { return static_cast<bool>(m_done[static_cast<std::size_t>(j)]); });
  }

  // Only keeps workers from starting another target; a comparison already under way runs to its
  // end.
  void End() { m_bEnd.store(true); }

 private:
  const long m_nTargets;
  const CompareTargetFn& m_compare;
  std::atomic<long> m_nNext{0};
  std::atomic<bool> m_bEnd{false};
  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::vector<char> m_done;
};

}  // namespace

long CompareInParallel(long nTargets, int nWorkers, const CompareTargetFn& compare,
                       const HandOnFn& handOn) {
  CTargetQueue queue(nTargets, compare);
  std::vector<std::thread> workers;
  for (int w = 0; w < nWorkers; ++w) {
    try {
      workers.emplace_back([&queue, w] { queue.Work(w); });
    } catch (const std::system_error&) {
      // The threads started so far are enough, as they share all the targets between them.
      break;
    }
  }
  // Without a single thread the targets are compared here, one by one.
  if (workers.empty()) {
    long j = 0;
    for (; j < nTargets; ++j) {
      compare(j, 0);
      if (!handOn(j)) return j + 1;
    }
    return j;
  }
  long nHanded = 0;
  for (; nHanded < nTargets; ++nHanded) {
    queue.WaitFor(nHanded);
    if (!handOn(nHanded)) {
      ++nHanded;
      break;
    }
  }
  // The workers must be joined before returning, because they use the queue and the caller's
  // compare function by reference.
  queue.End();
  for (std::thread& t : workers) t.join();
  return nHanded;
}

}  // namespace zentor
