// Control characters replaced for the terminal.
#include "cli/printable_text.h"

namespace zentor::cli {

std::string Printable(const std::string& strText) {
  std::string strShown = strText;
  for (char& c : strShown) {
    const auto nCode = static_cast<unsigned char>(c);
    if (nCode < 0x20 || nCode == 0x7F) c = '?';
  }
  return strShown;
}

}  // namespace zentor::cli
