// Terminal queries on Windows: _isatty and the console screen buffer.
#include "platform/terminal.h"

#include <io.h>
#include <windows.h>

namespace zentor {

// Both queries go from the C stream to its descriptor; the width is then read from the console
// behind it, with a default when there is none.
bool IsTerminal(std::FILE* pStream) {
  return _isatty(_fileno(pStream)) != 0;
}

int TerminalColumns(std::FILE* pStream) {
  const auto hConsole = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pStream)));
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (hConsole == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(hConsole, &info)) {
    return kDefaultTerminalColumns;
  }
  // Both edges are inclusive: 0 to 119 makes 120 columns.
  const int nColumns = info.srWindow.Right - info.srWindow.Left + 1;
  return nColumns > 0 ? nColumns : kDefaultTerminalColumns;
}

}  // namespace zentor
