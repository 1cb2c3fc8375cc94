// Terminal queries on POSIX systems: isatty and the window size.
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace zentor {

bool IsTerminal(std::FILE* pStream) {
  return isatty(fileno(pStream)) != 0;
}

int TerminalColumns(std::FILE* pStream) {
  winsize size{};
  if (ioctl(fileno(pStream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
    return kDefaultTerminalColumns;
  }
  return size.ws_col;
}

}  // namespace zentor
