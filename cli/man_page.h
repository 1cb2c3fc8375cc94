// The manual page zentor.1, made from the manual text (cli/help_text.h) when
// the program is built, so that it and --help never disagree: the usage lines become the
// synopsis, headings ("Options:", "Exit status:", "Output: ...") sections,
// option entries tagged paragraphs, other indented lines blocks kept as
// they are, and the rest filled text.
#pragma once

#include <string>

namespace zentor::cli {

// The page in the man macros, for the text pszHelp of the program
// called pszVersion ("zentor 1.3").
std::string ManPage(const char* pszHelp, const char* pszVersion);

}  // namespace zentor::cli
