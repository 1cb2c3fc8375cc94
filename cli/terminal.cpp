// Terminal queries: isatty and the window size on POSIX systems, _isatty and
// the console buffer on Windows.
#include "cli/terminal.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace zentor::cli {

namespace {
// Tells whether a stream is a terminal and how many columns it shows, with one implementation per
// platform; a width that cannot be found becomes 80, so callers get a positive number.
constexpr int kDefaultColumns = 80;
}

#ifdef _WIN32

bool IsTerminal(std::FILE* pStream) {
  return _isatty(_fileno(pStream)) != 0;
}

int TerminalColumns(std::FILE* pStream) {
  const auto hConsole = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(pStream)));
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (hConsole == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(hConsole, &info)) {
    return kDefaultColumns;
  }
  // Both edges are inclusive: a window from column 0 to 119 is 120 wide.
  const int nColumns = info.srWindow.Right - info.srWindow.Left + 1;
  return nColumns > 0 ? nColumns : kDefaultColumns;
}

#else

bool IsTerminal(std::FILE* pStream) {
  return isatty(fileno(pStream)) != 0;
}

int TerminalColumns(std::FILE* pStream) {
  winsize size{};
  // The query can succeed yet report 0 columns when no size was set.
  if (ioctl(fileno(pStream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kDefaultColumns;
  return size.ws_col;
}

#endif

}  // namespace zentor::cli
