// Where a run takes its targets' bytes from. By default the run reads each
// target from its file; a host that already holds some targets in memory
// (bytes handed over by a caller) hands them to the run instead, and the run
// compares them in place, without a copy, in the same stages and rows as
// targets read from files. A host may also look at the bytes of the targets
// that the run reads from their files.
#pragma once

#include <cstdint>

namespace zentor {

// Bytes that their owner keeps alive and unchanged until the run has ended.
struct HeldBytes {
  const std::uint8_t* pBytes = nullptr;
  std::uint64_t nLength = 0;
};

class CTargetSource {
 public:
  virtual ~CTargetSource() = default;
  // True, with its bytes, for target nIndex when the host holds it in
  // memory; false for a target the run reads from its file. Called from
  // every comparer's thread, at the same time.
  virtual bool TargetBytes(long nIndex, HeldBytes& bytes) const = 0;
  // The bytes of target nIndex as the run read them from its file, before
  // they are compared (a host may check them). Called from every comparer's
  // thread, at the same time.
  virtual void TargetRead(long nIndex, const std::uint8_t* pBytes, std::uint64_t nLength) const {
    (void)nIndex, (void)pBytes, (void)nLength;
  }
};

}  // namespace zentor
