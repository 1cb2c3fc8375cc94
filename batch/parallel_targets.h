// Targets compared by several workers at once while one thread hands their
// results on in list order: each worker takes the next target not yet taken;
// the handing-on thread waits for the result of the next target in the list,
// passes it on, and stops every worker once it says the run is over.
#pragma once

#include <functional>

namespace zentor {

// Compares target j (0-based) on worker w; runs on the workers.
using CompareTargetFn = std::function<void(long nTarget, int nWorker)>;
// Hands on the result of target j; false ends the run. Runs on the caller.
using HandOnFn = std::function<bool(long nTarget)>;

// Runs nTargets comparisons on nWorkers threads (fewer when threads cannot be
// had; at least the caller's own). Gives the number of targets handed on.
long CompareInParallel(long nTargets, int nWorkers, const CompareTargetFn& compare,
                       const HandOnFn& handOn);

}  // namespace zentor
