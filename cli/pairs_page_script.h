// The fixed parts of the all-pairs page: its start and style, the sections
// that the script fills, and the script, which reads the element
// "zentor-pairs": strip width, files (name, length), order, families and
// pairs [a, b, a_in_b, b_in_a, strip of a, strip of b].
#pragma once

namespace zentor::cli {

extern const char kPairsPageStart[];
extern const char kPairsPageBody[];
extern const char kPairsPageScript[];

}  // namespace zentor::cli
