// The help text: what the program does, what its coefficients mean, its
// options with their defaults, the report's columns, the exit statuses and
// an example.
#include "cli/help_text.h"

namespace zentor::cli {

const char* HelpText() {
  return R"(Usage: zentor [OPTION]... SOURCE DIRECTORY
Measure how much content the file SOURCE shares with each file of DIRECTORY.

Every file of DIRECTORY that the filter selects (a target) is compared with
SOURCE, one after the other in name order. The results go to a tab-separated
report, one row per target, and are shown as a table on standard output.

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
  --quick-filter X    the quick-filter threshold, 0 to 1 (default 0: every
                      target gets the exact pass).
  --output FILE       write the report to FILE (default: a file named
                      YYYY_MM_DD_HH_MM_SS.Zentor.txt after the local time, in
                      the user's temporary folder; on Linux in the folder
                      zentor-UID below $TMPDIR, or below /tmp).
  --open              open the report with the program registered for ".xls"
                      when the run ends (default: off).
  --help              show this help and exit.
  --version           show the version and exit.

Output: the report's path on the first line, then one row per target:
  File       the target's name, relative to DIRECTORY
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
terminal. Ctrl-C stops the run: the rows done so far stay in the report. A
second Ctrl-C ends the program at once.

Exit status:
  0  every target was compared
  1  the run was stopped, no file matched, or the source or the report failed
  2  the command line was wrong (unknown option, missing operand or value,
     window size or quick filter out of range)

Example:
  zentor --subfolders --window 64 --quick-filter 0.2 --output report.txt \
      draft.txt archive
compares draft.txt with every file below the folder archive whose name holds a
dot, skips the exact pass where cc_quick is below 0.2, and writes report.txt.
)";
}

}  // namespace zentor::cli
