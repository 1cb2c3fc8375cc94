// What a console program needs to know about its terminal: whether a stream
// goes to one, and how wide it is.
#pragma once

#include <cstdio>

namespace zentor {

// True when the stream writes to a terminal (a console on Windows).
bool IsTerminal(std::FILE* pStream);

// The width assumed when the terminal's own cannot be told.
inline constexpr int kDefaultTerminalColumns = 80;

// The width of the terminal in characters; kDefaultTerminalColumns when it
// cannot be told.
int TerminalColumns(std::FILE* pStream);

}  // namespace zentor
