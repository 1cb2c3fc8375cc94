// What a console program needs to know about its terminal: whether a stream
// goes to one, and how wide it is.
#pragma once

#include <cstdio>

namespace zentor {

// True when the stream writes to a terminal (a console on Windows).
bool IsTerminal(std::FILE* pStream);

// The width of the terminal in characters; 80 when it cannot be told.
int TerminalColumns(std::FILE* pStream);

}  // namespace zentor
