// The command line of the zentor program: its options, their defaults (those
// of the desktop program's first start) and the checks of the two numbers,
// with the same messages as the main window; a number on the command line
// must be the whole of its argument. The targets
// come from a directory listing or, with --targets-from, from a list file.
#pragma once

#include <string>
#include <vector>

#include "res/version.h"

namespace zentor::cli {

inline constexpr char kProgramName[] = "zentor";
inline constexpr char kVersionText[] = "zentor " ZENTOR_VERSION_TEXT;
inline constexpr char kWindowSizeMessage[] =
    "Comparison window size must be between 16 and 65535 bytes";
inline constexpr char kQuickFilterMessage[] = "Quick filter must be between 0 and 1";

struct Options {
  std::string strFilter = "*.*";
  bool bSubfolders = false;
  long nWindowSize = 1000;
  double dQuickFilter = 0.0;
  std::string strOutput;  // empty: a time-stamped report in the report folder
  bool bOpen = false;
  std::string strSource;
  std::string strDirectory;  // empty with --targets-from
  bool bTargetsFrom = false;
  std::string strTargetsFrom;   // the list file; "-" is standard input
  bool bNullSeparated = false;  // the list's names end with NUL, not with a line end
  int nJobs = 0;                // targets compared at the same time; 0: one per core
  std::string strSegments;      // the list of shared runs; empty: none
  bool bJson = false;           // the rows as JSON Lines on standard output, not the table
  std::string strHtml;          // the HTML report; empty: none
};

enum class Command {
  kRun,         // options hold a complete job
  kHelp,        // --help
  kVersion,     // --version
  kManual,      // --manual
  kUsageError,  // unknown option, missing operand or value: message, hint, status 2
  kBadValue,    // a number out of range: the window's message, status 2
};

struct ParsedCommandLine {
  Command command = Command::kRun;
  Options options;
  std::string strMessage;  // for kUsageError and kBadValue
};

// Reads the arguments that follow the program name. Options may come before,
// between and after the operands (SOURCE and DIRECTORY, or SOURCE alone with
// --targets-from); "--name=value" equals "--name value"; "--" ends the
// options. Usage errors (including options that do not go together and a bad
// --jobs value) come first; then the window size is checked before the quick
// filter, so with both wrong only the window-size message is given.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The window size: the whole text is an optional sign and decimal digits,
// with nothing before or after them ("64k", " 32" are refused). False
// otherwise; a number too large for a long gives its limit.
bool ParseWindowSize(const char* pszText, long& nValue);

// The quick filter: the whole text is one decimal number ("0.5", ".95",
// "5e-1"); false for anything else.
bool ParseQuickFilter(const char* pszText, double& dValue);

bool IsValidWindowSize(long nValue);
// 0 to 1, both included; not a number is refused.
bool IsValidQuickFilter(double dValue);

}  // namespace zentor::cli
