// Control characters replaced for the terminal.
#include "report/printable_text.h"

namespace zentor {

std::string Printable(const std::string& strText) {
  std::string strShown = strText;
  for (char& c : strShown) {
    const auto nCode = static_cast<unsigned char>(c);
    if (nCode < 0x20 || nCode == 0x7F) c = '?';
  }
  return strShown;
}

}  // namespace zentor
