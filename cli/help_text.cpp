// The help text: what the program does, what its coefficients mean, its
// options with their defaults, the report's columns, the exit statuses and
// examples.
#include "cli/help_text.h"

#include "res/product_names.h"

namespace zentor::cli {

const char* HelpText() {
  return R"(Usage: zentor [OPTION]... SOURCE DIRECTORY
  or:  zentor [OPTION]... --targets-from FILE SOURCE
Measure how much content the file SOURCE shares with each file of DIRECTORY,
or with each file that the list FILE names.

Every file of DIRECTORY that the filter selects (a target) is compared with
SOURCE, in name order; with --targets-from, every path of the list, in the
list's order. The results go to a tab-separated report, one row per target,
and are shown as a table on standard output.

A window is a stretch of n bytes of the source (n is the window size); the
source has one window starting at each offset. For each target:
  cc_quick  a quick estimate: the share of the source's windows whose byte sum
            also occurs among the sums of the target's windows.
  cc        the exact coefficient: every window of the source is looked up in
            the target by its sum and content, each match is extended in both
            directions as far as the two files agree, and cc is the share of
            the source's window starts covered by these shared runs of at
            least the window size that the target also holds. A file compared
            with itself gives 1.0; unrelated files give values near 0.
With a quick filter above 0, a target whose cc_quick is below the filter skips
the exact pass; its cc is then shown as -1.0000.

Options:
  --filter PATTERN    the file-name filter (default "*.*"). Without
                      --subfolders the directory search applies it: * and ?,
                      letters without regard to case. With --subfolders each
                      name is matched by the tree listing's rules: a digit
                      matches any digit, "*.*" takes only names with a dot
                      before their last character, and "*.txt" counts the
                      case of letters.
  --subfolders        also compare the files in the folders below DIRECTORY,
                      listed with their folder names; hidden files and folders
                      are left out, at most 65536 names (default: off).
  --window BYTES      the comparison window size n, 16 to 65535 (default 1000).
                      Shared runs shorter than n bytes are not counted.
                      SOURCE must be longer than n bytes.
  --quick-filter X    the quick-filter threshold, 0 to 1 (default 0: every
                      target gets the exact pass).
  --output FILE       write the report to FILE (default: a file named
                      YYYY_MM_DD_HH_MM_SS.Zentor.txt after the local time, in
                      the user's temporary folder; on Linux in the folder
                      zentor-UID below $TMPDIR, or below /tmp).
  --open              open the report with the program registered for ".xls"
                      when the run ends (default: off).
  --targets-from FILE take the targets from FILE ("-": standard input), one
                      path per line, instead of listing a DIRECTORY: a CR
                      before a line's end is dropped, empty lines are left
                      out, every other line is a path as given (a relative
                      path is taken from the current folder). The targets
                      are compared in the list's order, the File column
                      shows each path as listed, and the report's
                      DirectoryToCompare is empty. There is no DIRECTORY
                      operand, and --filter and --subfolders do not apply.
  --null              with --targets-from: the paths end with a NUL byte
                      instead of a line end (as "find -print0" writes them)
                      and are taken byte for byte.
  --jobs N            compare up to N targets at the same time, 1 to 256, or
                      0 for one per core (default 0). The rows of the table
                      and the report always come in the order of the targets
                      and are the same whatever N (but for time(ms)).
  --segments FILE     also write the shared runs to FILE: a header line, then
                      one line per run with the target's name (as in the
                      report), the run's first byte in the source and in
                      the target, and its length, tab-separated; targets in
                      the order of the rows, runs by source offset. These
                      are the runs behind nseg, max_seg, min_seg and med_seg.
  --json              print the rows as JSON Lines instead of the table: one
                      object per target, on one line as soon as its row is
                      written, with the report's columns as keys. Numbers
                      are numbers; cc is null when the exact pass did not
                      run, and so are nseg, max_seg, min_seg and med_seg
                      when the row leaves them empty. Bytes of a name that
                      are not UTF-8 become U+FFFD. The report's path goes
                      to standard error as "Report: PATH".
  --html FILE         also write an HTML report to FILE, one page that needs
                      nothing else: the job, the rows (a click on a column's
                      name sorts them), and where the source is shared: for
                      each target a strip of the source with the shared
                      stretches filled and a plot of source offset against
                      target offset, and strips of the source covered by
                      any target and by how many.
  --manual            write the manual (RTF, with a worked example) as
                      )" ZENTOR_MANUAL_FILE_NAME R"( into the settings folder, as the
                      desktop program does, unless it is there already, show
                      its path and exit.
  --help              show this help and exit.
  --version           show the version and exit.

Output: the report's path on the first line, then one row per target:
  File       the target's name, relative to DIRECTORY (with --targets-from:
             its path as listed)
  Len        its length in bytes
  cc         the exact coefficient; -1.0000 when the quick filter skipped the
             exact pass or the comparison failed before it
  cc_quick   the quick estimate
  time(ms)   milliseconds the comparison took
  nseg       the number of shared runs
  max_seg    the longest shared run, in bytes
  min_seg    the shortest shared run, in bytes
  med_seg    the median length of the shared runs
  msg        what went wrong with this target, if anything
A target whose exact pass did not run to its end (filtered out, failed,
stopped) leaves nseg, max_seg, min_seg and med_seg empty. The report file has
the same columns after a header that records the job.

While the run goes on, standard error shows its progress when it is a
terminal. Ctrl-C, SIGTERM or SIGHUP stops the run: the rows done so far stay
in the report, each written to it as soon as its target is done. A second one
ends the program at once, with the finished rows in the report. Numbers are
taken only when the whole argument is the number ("64k" is refused), and
names as written. The report never replaces SOURCE or a target, and a
time-stamped report never replaces another run's report.

Exit status:
  0  every target was compared
  1  no file matched or the list was empty, or the directory, the list of
     targets, the source, the report or a file of --segments or --html
     failed (a list that cannot be read or holds a NUL byte without --null)
  2  the command line was wrong (unknown option, missing operand or value,
     options that do not go together, window size, quick filter or number of
     jobs out of range, an --output, --segments or --html file that is
     SOURCE or a target)
  3  the run was stopped (Ctrl-C, SIGTERM, SIGHUP); the report holds the rows
     done so far
  4  the run went to its end, but some target could not be compared (its row
     says why) or some folder below DIRECTORY could not be listed

Examples:
  zentor --subfolders --window 64 --quick-filter 0.2 --output report.txt \
      draft.txt archive
compares draft.txt with every file below the folder archive whose name holds a
dot, skips the exact pass where cc_quick is below 0.2, and writes report.txt.
  find archive -name '*.txt' -print0 | zentor --null --targets-from - draft.txt
compares draft.txt with every file below archive whose name ends with ".txt".
)";
}

}  // namespace zentor::cli
