// Terminal queries on POSIX systems: isatty and the window size.
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace zentor {

namespace {
constexpr int kDefaultColumns = 80;
}

bool IsTerminal(std::FILE* pStream) {
  return isatty(fileno(pStream)) != 0;
}

int TerminalColumns(std::FILE* pStream) {
  winsize size{};
  if (ioctl(fileno(pStream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kDefaultColumns;
  return size.ws_col;
}

}  // namespace zentor
