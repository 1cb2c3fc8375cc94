// Text as the terminal may show it: a file name or message holds any bytes,
// and a control character would move the cursor or break the table's lines,
// so each one becomes '?'.
#pragma once

#include <string>

namespace zentor {

std::string Printable(const std::string& strText);

}  // namespace zentor
