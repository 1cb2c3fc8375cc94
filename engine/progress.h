// The progress of the engine's long work as numbers: which stage, how much of
// it is done out of how much, and, while the exact pass walks the source, the
// running cc. The engine tells a sink; each front makes its own words of it.
#pragma once

#include <cstdint>

namespace zentor {

enum class WorkStage : std::uint8_t {
  kPreparing,  // the source: steps of its preparation
  kMatching,   // a target: its windows matched with the source's
  kWalking,    // a target: source windows visited by the exact pass
};

struct WorkProgress {
  WorkProgress() = default;
  WorkProgress(WorkStage eStageIn, std::uint64_t nDoneIn, std::uint64_t nTotalIn,
               double dCcIn = 0.0)
      : eStage(eStageIn), nDone(nDoneIn), nTotal(nTotalIn), dCc(dCcIn) {}

  WorkStage eStage = WorkStage::kPreparing;
  std::uint64_t nDone = 0;
  std::uint64_t nTotal = 0;
  double dCc = 0.0;  // walking: the value the pass gives when stopped here

  double Share() const {
    return nTotal == 0 ? 0.0 : static_cast<double>(nDone) / static_cast<double>(nTotal);
  }
  bool operator==(const WorkProgress&) const = default;
};

class CProgressSink {
 public:
  virtual ~CProgressSink() = default;
  virtual void OnProgress(const WorkProgress& progress) = 0;
};

inline void ReportProgress(CProgressSink* pSink, const WorkProgress& progress) {
  if (pSink != nullptr) pSink->OnProgress(progress);
}

}  // namespace zentor
