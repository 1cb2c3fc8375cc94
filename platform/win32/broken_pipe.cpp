// Windows raises no signal for a write to a closed pipe: the write fails.
#include "platform/broken_pipe.h"

namespace zentor {

void IgnoreBrokenPipeSignal() {}

}  // namespace zentor
