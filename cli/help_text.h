// The text that "zentor --help" prints, and the longer one that the manual
// page is made from.
#pragma once

namespace zentor::cli {

// Fits two screens and points to the manual page.
const char* HelpText();

// Every option, column, output and exit status in full.
const char* ManualText();

}  // namespace zentor::cli
