// One pass over a range of items shared by two threads: the calling thread
// takes the upper part, a second thread the lower. The parts split on a
// multiple of 64 so that bit sets written by item stay one writer per word.
#pragma once

#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>

namespace zentor {

// Calls work(nBegin, nEnd) for [0, nMid) and [nMid, nCount), on two threads
// when nThreads >= 2 and the range is at least nMinimum items, else once for
// the whole range. An exception in either part is thrown again once both
// are done.
template <class Work>
void SplitWork(std::uint32_t nCount, unsigned nThreads, std::uint32_t nMinimum, const Work& work) {
  if (nThreads < 2 || nCount < nMinimum || nCount < 128) {
    work(0u, nCount);
    return;
  }
  const std::uint32_t nMid = nCount / 2 / 64 * 64;
  std::exception_ptr pLowFailure;
  std::thread low;
  try {
    low = std::thread([&work, nMid, &pLowFailure] {
      try {
        work(0u, nMid);
      } catch (...) {
        pLowFailure = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    work(0u, nCount);
    return;
  }
  std::exception_ptr pHighFailure;
  try {
    work(nMid, nCount);
  } catch (...) {
    pHighFailure = std::current_exception();
  }
  low.join();
  if (pLowFailure) std::rethrow_exception(pLowFailure);
  if (pHighFailure) std::rethrow_exception(pHighFailure);
}

}  // namespace zentor
