// The help text and the manual page's text, from one set of pieces: the
// usage lines and summary, what cc and the shares are, the options, the exit
// statuses. --help shows the short form, which fits two screens; the manual
// page (cli/man_page.h) is made from the long one, which adds how the
// measures are found, how to choose the window, every option in full, the
// columns, standard error, the files' modes, every file against every other,
// the exit statuses in full and examples.
#include "cli/help_text.h"

#include <string>

#include "res/product_names.h"

namespace zentor::cli {

namespace {

// The usage lines and the summary: the manual page's synopsis and name.
constexpr char kUsage[] = R"(Usage: zentor [OPTION]... SOURCE DIRECTORY
  or:  zentor [OPTION]... SOURCE TARGET
  or:  zentor [OPTION]... --targets-from FILE SOURCE
  or:  zentor --all-pairs [OPTION]... DIRECTORY
  or:  zentor --all-pairs [OPTION]... --targets-from FILE
  or:  zentor --all-pairs [OPTION]... --against LIST2 DIRECTORY
  or:  zentor --build-index INDEX [OPTION]... DIRECTORY
  or:  zentor --index INDEX [OPTION]... SOURCE...
Measure how much content the file SOURCE shares with each file of DIRECTORY,
with the file TARGET, or with each file that the list FILE names; with
--all-pairs, how much every file of DIRECTORY (or of the list) shares with
every other, or, with --against, with every file that LIST2 names.
)";

// What the measures are, in both texts.
constexpr char kMeasures[] = R"(For each target, with n the window size (--window):
  cc          the share of the source's window starts that shared runs of at
              least n bytes cover; the runs are found greedily, and the
              window that found each run is not counted
  src_shared  the share of the source's bytes that shared windows of n bytes
              cover (tgt_shared: the same for the target's bytes)
  cc_quick    a quick estimate from window sums, for --quick-filter

)";

// The rest of --help: each option on a line, the exit statuses in short.
constexpr char kShortOptions[] = R"(Options:
  -f, --filter PATTERN  compare only the files whose names match PATTERN
  -r, --subfolders      also compare the files in the folders below DIRECTORY
  -w, --window BYTES    the window size n, 16 to 65535 (default 1000; text:
                        32 to 64; source code, binaries: 256 to 1000)
  --quick-filter X      skip the exact pass where cc_quick is below X, 0 to 1
  -o, --output FILE     write the report to FILE ("-": standard output)
      --no-report       write no report file
  --open                open the report with the program registered for .xls
  --targets-from FILE   take the targets from FILE, one path per line
  -0, --null            with --targets-from, --against: paths end with NUL
  -j, --jobs N          compare up to N targets at a time (0: one per core)
  --segments FILE       also write the shared runs to FILE (they may overlap)
  --json                print the rows as JSON Lines instead of the table
  --html FILE           also write an HTML report to FILE
  -q, --quiet           show only errors and the outputs asked for
  --all-pairs           compare every file with every other
  --min-shared X        with --all-pairs: list only the pairs that share X
  --against LIST2       with --all-pairs: only the pairs with LIST2's files
  --build-index INDEX   index the files of DIRECTORY (or a list) into INDEX
  --update-index INDEX  bring INDEX up to date: read only what changed
  --index INDEX         compare SOURCE... with the indexed files that share
  --manual              write the desktop program's manual (RTF) and exit
  -h, --help            show this help and exit
  -V, --version         show the version and exit

Exit status: 0 done, 1 failure, 2 wrong usage, 3 stopped, 4 some file failed.

Every option, column, output and exit status: man zentor (the manual page).
)";

// What the run compares and where the results go.
constexpr char kDescription[] =
    R"(Every file of DIRECTORY that the filter selects (a target) is compared with
SOURCE, in name order; a TARGET that is a file is the one target; with
--targets-from, every path of the list, in the list's order. The results go
to a tab-separated report, one row per target, and are shown as a table on
standard output. SOURCE "-" is standard input; it and any SOURCE that is no
regular file (a pipe, /dev/stdin) are read whole into memory first.
Targets that are one file under several names (links) are compared once and
the row repeated; a target that is SOURCE itself says so in its msg.

)";

// How the measures are found.
constexpr char kDetails[] =
    R"(How the measures are found: every window of the source is looked up in the
target by its byte sum and content, and each match is extended in both
directions as far as the two files agree; that is a shared run. cc counts
the source's window starts that these runs cover, leaving out the window by
which each run was found, and divides by the number of the source's
windows. A file compared with itself gives 1.0; unrelated files give values
near 0. The walk is greedy (each window is looked up at the target's first
place that holds it, and a run found early can hide a longer one), so cc can
fall when n shrinks. cc counts window starts and src_shared counts bytes, so
cc sits below src_shared, well below it where the shared stretches are
short. src_shared and tgt_shared are 1 for identical files and 0 when no
stretch of n bytes is shared, never fall when n shrinks, and src_shared is
1 whenever the target holds the whole source. They are shown in the table,
with --json and with --html; the report keeps its own columns. cc_quick is
the share of the source's windows whose byte sum also occurs among the sums
of the target's windows. It is a filter, not a measure: sums repeat by
chance, so most sums of one text occur in any other. With a quick filter
above 0, a target whose cc_quick is below the filter skips the exact pass;
it has no cc (the report writes -1.0000).

)";

// The manual page's reference: choosing the window, every option, the
// columns, standard error, the files, all pairs, exit statuses, examples.
constexpr char kReference[] =
    R"(Choosing the window: n is the shortest stretch that counts as shared. A
smaller window finds shorter shared stretches, and also more coincidences.
For text (prose, licences, documentation) 32 to 64 bytes suit best: edited
texts keep sentences, but rarely a stretch of 1000 bytes, so the default may
find nothing where two texts clearly share content. For source code and
binary files (programs, libraries, archives) 256 to 1000 bytes suit best:
they repeat short patterns (indentation, zero bytes, tables) that a small
window would count as shared.

Options:
  -f, --filter PATTERN
                      the file-name filter (default: every file, with or
                      without --subfolders). Without --subfolders the
                      directory search applies it: * and ?, letters without
                      regard to case. With --subfolders each name is matched
                      by the tree listing's rules: a digit matches any digit,
                      "*.*" takes only names with a dot before their last
                      character, and "*.txt" counts the case of letters. The
                      summary counts the files a filter left out. The filter
                      names files: one that holds a folder is refused (name
                      the folder as DIRECTORY).
  -r, --subfolders    also compare the files in the folders below DIRECTORY,
                      listed with their folder names; hidden files and folders
                      are left out (default: off).
  -w, --window BYTES  the comparison window size n, 16 to 65535 (default 1000).
                      Shared runs shorter than n bytes are not counted
                      (text: 32 to 64; source code, binaries: 256 to 1000).
                      SOURCE must be longer than n bytes.
  --quick-filter X    the quick-filter threshold, 0 to 1 (default 0: every
                      target gets the exact pass).
  -o, --output FILE   write the report to FILE (default: a file named
                      YYYY_MM_DD_HH_MM_SS.Zentor.txt after the local time, in
                      the user's temporary folder; on Linux in the folder
                      zentor-UID below $TMPDIR, or below /tmp). FILE "-" is
                      standard output, which then shows nothing else. FILE,
                      and the files of --segments and --html, are created
                      before anything is compared, never through a symbolic
                      link, and refused while another zentor run writes them.
      --no-report     write no report file: the table, the JSON rows or the
                      pages of the other options are all the run leaves.
  --open              open the report with the program registered for ".xls"
                      when the run ends (default: off).
  --targets-from FILE
                      take the targets from FILE ("-": standard input), one
                      path per line, instead of listing a DIRECTORY: a CR
                      before a line's end is dropped, empty lines are left
                      out, every other line is a path as given (a relative
                      path is taken from the current folder). The targets
                      are compared in the list's order, the File column
                      shows each path as listed, and the report's
                      DirectoryToCompare is empty. There is no DIRECTORY
                      operand, and --filter and --subfolders do not apply.
                      A list of more than 256 MiB or 10000000 paths is
                      refused.
  -0, --null          with --targets-from and --against: the paths end with a
                      NUL byte instead of a line end (as "find -print0"
                      writes them) and are taken byte for byte.
  -j, --jobs N        compare up to N targets at the same time, 1 to 256, or
                      0 for one per core (default 0). The rows of the table
                      and the report always come in the order of the targets
                      and are the same whatever N (but for time(ms)).
  --segments FILE     also write the shared runs to FILE: a header line, then
                      one line per run with the target's name (as in the
                      report), the run's first byte in the source and in
                      the target, and its length, tab-separated; targets in
                      the order of the rows, runs by source offset. These
                      are the runs behind nseg, max_seg, min_seg and med_seg.
                      Runs may overlap in the source (a run can begin inside
                      an earlier one), so the sum of their lengths can exceed
                      the bytes shared: src_shared gives the share covered.
                      FILE "-" is standard output, instead of the table.
  --json              print the rows as JSON Lines instead of the table: one
                      object per target, on one line as soon as its row is
                      written, with the report's columns as keys (time(ms)
                      as time_ms), src_shared and tgt_shared after cc,
                      "status" (compared, filtered, failed, skipped or
                      stopped) and "partial" (true when a stop or skip cut
                      the exact pass short: cc is then the value reached,
                      not a result). Numbers are numbers, and null when they
                      were not computed: Len and cc_quick of a target that
                      could not be read, cc without an exact pass, nseg,
                      max_seg, min_seg and med_seg when the row leaves them
                      empty. Bytes of a name that are not UTF-8 become
                      U+FFFD. The report's path goes to standard error as
                      "Report: PATH".
  --html FILE         also write an HTML report to FILE, one page that needs
                      nothing else: the job, the rows (a click on a column's
                      name sorts them), and where the source is shared: for
                      each target a strip of the source with the shared
                      stretches filled and a plot of source offset against
                      target offset, and strips of the source covered by
                      any target and by how many (a target that is SOURCE
                      itself left out), with a legend and a scale. FILE "-"
                      is standard output, instead of the table.
  -q, --quiet         show no table, no report path, no progress, no advice
                      and no summary: only errors, and the outputs asked for
                      with "-" or --json.
  --all-pairs         compare every file of DIRECTORY (or of the list FILE)
                      with every other instead of one SOURCE with the
                      targets; see "Every file against every other" below.
                      --filter, --subfolders, --targets-from, --null,
                      --against, --window, --jobs, --output, --json and
                      --html apply;
                      --quick-filter, --segments, --open and --no-report
                      do not.
  --min-shared X      with --all-pairs: list only the pairs where a_in_b or
                      b_in_a is at least X, 0 to 1 (default 0: every pair
                      that shares at least one window). The page's families
                      link the files of the pairs at or above X.
  --against LIST2     with --all-pairs: list only the pairs between the
                      run's files (of DIRECTORY or --targets-from) and the
                      files that LIST2 names ("-": standard input; one path
                      per line, or NUL-separated with --null, as for
                      --targets-from), each once: file_a from the run's
                      files, file_b from LIST2. A path in both (as written)
                      is paired with the other files of each side, never
                      with itself. Pairs inside one side are not looked
                      for. The files of a DIRECTORY are then named by their
                      paths (DIRECTORY joined with the name), as LIST2's,
                      and the order is the run's files, then LIST2's others.
  --build-index INDEX
                      read every file of DIRECTORY that the filter selects
                      (with --subfolders, and below it), or every path of the
                      list of --targets-from, and write the collection index
                      INDEX for the window of --window; see "A collection
                      indexed once" below. --filter, --subfolders,
                      --targets-from, --null, --window and --quiet apply.
  --update-index INDEX
                      list the files again as INDEX records (the directory
                      with its filter and subfolders, or the list), keep the
                      entries whose size and modification time still match,
                      read the new and changed files, drop the files that
                      are gone, and write INDEX anew. --quiet applies.
  --index INDEX       compare each SOURCE with the files of INDEX that may
                      share a stretch of n bytes with it, with the window
                      INDEX was built for (--window, if given, must be the
                      same), instead of listing a DIRECTORY. --quick-filter,
                      --output, --no-report, --open, --jobs, --segments,
                      --json, --html and --quiet apply; with --json,
                      --list-unshared also gives each indexed file that
                      shares nothing a line: cc, src_shared, tgt_shared and
                      nseg 0, cc_quick and time_ms null, "status":"unshared".
  --manual            write the manual (RTF, with a worked example) as
                      )" ZENTOR_MANUAL_FILE_NAME R"( into the settings folder, as the
                      desktop program does, unless it is there already, show
                      its path and exit.
  -h, --help          show this help and exit.
  -V, --version       show the version and exit.
Short options may be bundled ("-rq") and take their value joined or apart
("-w64", "-w 64"); "--" ends the options.

Output: the report's path on the first line, then one row per target (on a
terminal narrower than the table, time(ms), min_seg, med_seg, max_seg, nseg
and Len are left out in that order as far as needed, then msg and File are
cut short; the report always has every column):
  File       the target's name, relative to DIRECTORY (with --targets-from:
             its path as listed)
  Len        its length in bytes
  cc         the share of the source's window starts that shared runs cover
  src_shared, tgt_shared  the shares of the bytes covered (not in the report)
  cc_quick   the quick estimate
  time(ms)   milliseconds the comparison took
  nseg       the number of shared runs
  max_seg    the longest shared run, in bytes
  min_seg    the shortest shared run, in bytes
  med_seg    the median length of the shared runs
  msg        what went wrong with this target, if anything
The table shows "-" for a number that was not computed: cc when the quick
filter skipped the exact pass or the comparison failed before it, Len and
cc_quick of a target that could not be read, and nseg, max_seg, min_seg and
med_seg of a target whose exact pass did not run to its end (filtered out,
failed, skipped, stopped). A "*" marks a number that a stop or skip cut
short: the value reached so far, not a result. The report file has the same
columns but the shares, after a header that records the job, and keeps its
own placeholders (cc -1.0000 without an exact pass).

Standard error gets one line for each target that cannot be compared, with
the system's reason ("zentor: cannot open a.bin: Permission denied"), and at
the end, unless --quiet, a summary ("120 targets: 117 compared, 2 failed, 1
filtered", and "; 4 files left out by --filter" when the filter left some
out). When no compared target shares a stretch of n bytes and n is above 64,
or none does apart from the source itself and its copies, it also says so
once: a smaller --window finds shorter ones.

While the run goes on, standard error shows its progress when it is a
terminal. Ctrl-C, SIGTERM or SIGHUP stops the run: the rows done so far stay
in the report, each written to it as soon as its target is done. A second one
ends the program at once, with the finished rows in the report. Numbers are
taken only when the whole argument is the number ("64k" is refused), and
names as written. The report never replaces SOURCE or a target, and a
time-stamped report never replaces another run's report. A file that the
run creates itself (the report, --segments, --html) is never one of its
targets, even inside DIRECTORY.

Every file against every other (--all-pairs):
Every pair of files that share at least one stretch of n bytes (n the window
size) is listed once, in the order of the files (name order, or the list's
order); pairs that share nothing are left out. Each file is read and indexed
once, so the time grows with the bytes and what they share, not with the
number of pairs. The pairs go to a tab-separated file (default: a file named
YYYY_MM_DD_HH_MM_SS.ZentorPairs.txt in the report folder; --output FILE names
it, - is standard output) that opens with seven lines recording the run, a
name and a value each (Window, MinShared, Directory, Filter, Subfolders,
TargetsFrom, Against), then a line naming the columns, so the pairs begin on
line 9.
They are shown as a table after the file's path (with --json: one object per
pair with the same keys, and the file's path on standard error as "Report:
PATH"):
  file_a     the first file of the pair, as in the report's File column
  file_b     the second file, later in the order than file_a (with
             --against: a file of LIST2, file_a one of the run's files)
  a_in_b     the share of file_a's bytes that lie inside at least one window
             of n bytes of file_a whose bytes also occur somewhere in file_b:
             1.0 when file_b holds all of file_a, whatever the order
  b_in_a     the same for file_b's bytes in file_a
  len_a      file_a's length in bytes (in the file and the JSON rows only)
  len_b      file_b's length in bytes (in the file and the JSON rows only)
  identical  the two files hold the same bytes: 1 or 0 in the file, "yes" in
             the table, "identical":true in the JSON row (left out otherwise)
The shares are exact: no pair that shares a window is missed. Files with the
same bytes are a pair with both shares 1 whatever their length, even shorter
than n bytes. Any other file shorter than n bytes shares nothing: it is
counted as "too short" in the summary and, with --json, given a line of its
own before the pairs: {"file":NAME,"status":"too_short","len":LENGTH}. With
--html FILE (- for standard output) the page shows a matrix of the files,
related files side by side, the families (files linked by the pairs listed),
the strongest pairs, and for a pair that is clicked the two strips: where in
each file the content it shares with the other lies. A file that cannot be
read is named on standard error with the system's reason and takes part in no
pair. The outputs are claimed before the run as for a single-source run, and
the run ends with a summary on standard error, for example "7 files: 5
compared, 1 too short, 1 failed; 4 pairs, 1 identical" (not with --quiet).

A collection indexed once (--build-index, --index):
An index records, for every file it was built from, its name, size,
modification time and a hash of its bytes, and for every file a sample of
anchors: for each stretch of n bytes, the smallest fingerprint of its
shorter pieces, so two files that share any stretch of n bytes share an
anchor. A query reads SOURCE, looks its anchors up and compares SOURCE with
the files that hold one (the candidates), by the same comparison as a run
over the directory: their rows, shares and runs are those of "zentor SOURCE
DIRECTORY" with the same options, in its order. Every other file shares no
stretch of n bytes with SOURCE (cc and both shares 0) and is not read; the
summary counts them ("1000 files in the index: 12 compared, 990 share
nothing"). Nothing is answered from stale entries: each indexed file's size
and time are examined, a file that changed is compared as well (a candidate
is also checked by the hash of its bytes once read) and named on standard
error ("zentor: changed since indexed, compared anew: PATH"); a file that is
gone is named ("zentor: indexed file is missing: PATH") and makes the exit
status 4. A file rewritten with the same size and time is caught only when
it is a candidate. With no candidate and no changed file nothing is compared
and no report is written. With several SOURCEs the index is read once and
each SOURCE is its own run with its own report, table and summary (the
table after a line "Source: PATH"); --output, --segments and --html then
take only "-", and each JSON row begins with "source". INDEX is written to
a new file beside it and renamed over it, so a stopped or failed build
leaves the old one whole; it is read through a memory map, and one that is
damaged, truncated, not an index or from a newer zentor is refused (exit
status 1). Paths in an index are as they were given: a relative DIRECTORY
or list path is taken from the current folder at the time of the query.

Files:
A file that you name (--output, --segments, --html, and the pairs file of
--all-pairs) is created with the usual mode, 0666 less the umask, as other
programs create theirs. A file that zentor names itself in the shared
temporary folder (the time-stamped report and pairs file) is created private
to you (0600), in a folder that is yours alone (0700).

Exit status:
  0  every target was compared
  1  no file matched or the list was empty, or the directory, the list of
     targets, the source, the report, a file of --segments or --html or
     standard output failed (a list that cannot be read or holds a NUL byte
     without --null or passes 256 MiB or 10000000 paths, an output that
     cannot be created or that another run writes, a write that fails, or
     memory that ran out), or --open found nothing to open the report
  2  the command line was wrong (unknown option, missing operand or value,
     options that do not go together, a filter that holds a folder, two
     outputs to standard output, window size, quick filter or number of jobs
     out of range, an --output, --segments or --html file that is SOURCE or
     a target, or two of them that are one file)
  3  the run was stopped (Ctrl-C, SIGTERM, SIGHUP, or the reader of the JSON
     rows, pairs or shared runs on standard output went away); the report
     holds the rows done so far
  4  the run went to its end, but some target could not be compared (its row
     says why) or some folder below DIRECTORY could not be listed
With --all-pairs: 0 every file was read and every pair listed; 1 fewer than
two files, the directory or the list failed, the pairs file, the page or
standard output could not be written, an output another run is writing, or
not enough memory for the index; 2 wrong usage (also --quick-filter,
--segments or --open, an output that is one of the files, or two outputs
that are one file); 3 stopped, the pairs listed so far kept in the file; 4
finished, but some file could not be read or some folder could not be
listed.

Examples:
  zentor draft.txt old-draft.txt
compares two files.
  zentor --subfolders --window 64 --quick-filter 0.2 --output report.txt \
      draft.txt archive
compares draft.txt with every file below the folder archive whose name holds a
dot, skips the exact pass where cc_quick is below 0.2, and writes report.txt.
  find archive -name '*.txt' -print0 | zentor --null --targets-from - draft.txt
compares draft.txt with every file below archive whose name ends with ".txt".
  zentor --all-pairs --window 64 --min-shared 0.5 --html pairs.html archive
lists every pair of files of archive of which one lies at least half in the
other, and writes the page pairs.html.
  zentor --build-index archive.zidx --window 64 --subfolders archive
  zentor --index archive.zidx --json draft.txt notes.txt
index the files below archive once, then compare each of draft.txt and
notes.txt with the files of archive that share a stretch of 64 bytes with it.
)";

}  // namespace

// Joins kUsage, an empty line, kMeasures and kShortOptions on the first call and returns the same
// pointer from then on. kUsage and kMeasures go into ManualText() as well, so a change to either
// shows in both texts. kShortOptions is used here alone: an option that is added, or a range that
// moves, such as the window's 16 to 65535, has to be changed there and in kReference, since
// nothing in the code ties the two lists together. The caller gets a NUL-terminated text that it
// must neither free nor change.
const char* HelpText() {
  // The string is static so that it outlives the call; the characters of a plain local would be
  // gone when the caller reads them. The first operand has to be a std::string, because two
  // character arrays cannot be added with +. kUsage already ends its last line, so the one "\n"
  // makes an empty line before "For each target"; kMeasures ends with an empty line of its own, so
  // "Options:" needs no separator. The language runs this initializer once even when threads
  // arrive together, and if it throws for want of memory, the next call tries again.
  static const std::string strHelp = std::string(kUsage) + "\n" + kMeasures + kShortOptions;
  return strHelp.c_str();
}

// Builds the long text in the way of HelpText(), but in a string of its own, so either function
// can be called first or alone. In place of kShortOptions it takes kDescription, kDetails and
// kReference. The order serves the reader: kDescription says what a target is before kMeasures
// begins "For each target", and kDetails explains cc and the shares before kReference leans on
// them. Nothing is formatted at run time: limits and defaults stand as words in the pieces, and
// ZENTOR_MANUAL_FILE_NAME is joined into kReference at compile time, so it must expand to a string
// literal.
const char* ManualText() {
  // Only the first joint needs an added "\n": kDescription, kMeasures and kDetails each end with
  // an empty line, and a piece that lost it would leave the next one's heading stuck to its last
  // line. Each + copies a piece up to its first NUL, so a real NUL byte in a piece would cut it
  // short. The pieces are raw literals without a delimiter word, so a closing parenthesis directly
  // followed by a double quote ends the literal; text such as ("-w64", "-w 64") is fine, because
  // there the quote comes first.
  static const std::string strManual =
      std::string(kUsage) + "\n" + kDescription + kMeasures + kDetails + kReference;
  // The pointer leads into strManual, which nothing changes once it is built, so it stays good
  // across calls and threads until static objects are destroyed at exit. Code that runs later than
  // that must not use it, for example the destructor of a static object that was constructed
  // before the first call of this function, since statics are destroyed in reverse order.
  return strManual.c_str();
}

}  // namespace zentor::cli
