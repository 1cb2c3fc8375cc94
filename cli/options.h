// The command line of the zentor program: its options and their defaults
// (those of the desktop program's first start). The job's own values go
// straight into a batch job, checked by the job rules that the main window
// also applies and refused with the same messages; a number on the command
// line must be the whole of its argument. The targets come from a directory
// listing, a single TARGET file or, with --targets-from, from a list file.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "res/version.h"

namespace zentor::cli {

inline constexpr char kProgramName[] = "zentor";
inline constexpr char kVersionText[] = "zentor " ZENTOR_VERSION_TEXT;

// The job with the command line's defaults: window size 1000, quick filter 0,
// names joined with the directory as written.
BatchJob DefaultJob();

enum class IndexMode { kNone, kBuild, kUpdate, kQuery };

struct Options {
  // The source, the directory (empty with --targets-from), the window size,
  // the quick filter and the report's path (--output; empty: a time-stamped
  // report in the report folder). The targets, the resolved number of jobs
  // and whether shared runs are kept are filled in when the run starts.
  BatchJob job = DefaultJob();
  // Without --filter every file is a target, in the folder and below it
  // ("*.*" would leave out names without a dot in the tree listing).
  std::string strFilter = "*";
  bool bFilterGiven = false;  // --filter was given, even as "*"
  bool bSubfolders = false;
  bool bOpen = false;
  bool bTargetsFrom = false;
  std::string strTargetsFrom;   // the list file; "-" is standard input
  bool bNullSeparated = false;  // the list's names end with NUL, not with a line end
  int nJobs = 0;                // targets compared at the same time; 0: one per core
  std::string strSegments;      // the list of shared runs; empty: none
  bool bJson = false;           // the rows as JSON Lines on standard output, not the table
  std::string strHtml;          // the HTML report; empty: none
  // --all-pairs: every file of DIRECTORY (or of the list) against every other;
  // there is no SOURCE.
  bool bAllPairs = false;
  // --against LIST2 (with --all-pairs): only the pairs between the run's files
  // and the list's, file a from the former; "-" is standard input.
  bool bAgainst = false;
  std::string strAgainst;
  double dMinShared = 0.0;  // with --all-pairs: pairs whose shares are both below it are left out
  // The collection index: --build-index INDEX (from DIRECTORY or a list),
  // --update-index INDEX, or --index INDEX to query it with SOURCE....
  IndexMode eIndexMode = IndexMode::kNone;
  std::string strIndex;
  std::vector<std::string> astrSources;  // with --index: every SOURCE, in order
  bool bListUnshared = false;            // with --index --json: a line per file sharing nothing
  bool bWindowGiven = false;             // --window was given
  bool bQuiet = false;     // no table, no report path, no progress, advice or summary: errors only
  bool bNoReport = false;  // no report file; the table, JSON or page only
};

// The range of --min-shared and the message that refuses a value outside it.
inline constexpr char kMinSharedMessage[] = "Minimum share must be between 0 and 1";

// The name that sends an output (--output, --segments, --html) to standard
// output, and SOURCE to standard input.
inline constexpr char kStandardStream[] = "-";

enum class Command {
  kRun,         // options hold a complete job
  kHelp,        // --help
  kVersion,     // --version
  kManual,      // --manual
  kUsageError,  // unknown option, missing operand or value: message, hint, status 2
  kBadValue,    // a number refused by the job rules: their message, status 2
};

struct ParsedCommandLine {
  Command command = Command::kRun;
  Options options;
  std::string strMessage;  // for kUsageError and kBadValue
};

// Reads the arguments that follow the program name. Options may come before,
// between and after the operands (SOURCE and DIRECTORY or TARGET, or SOURCE
// alone with --targets-from); "--name=value" equals "--name value"; short
// options may be bundled ("-rq"), and a short option's value may follow it
// in the same argument ("-w64") or be the next one; "--" ends the options;
// a lone "-" is an operand. Usage errors (including options that do not go together and a bad
// --jobs value) come first; then the window size is checked before the quick
// filter, so with both wrong only the window-size message is given.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace zentor::cli
