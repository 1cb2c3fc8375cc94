// Parsing the command line: defaults, every option, the short forms and their
// bundling, the number rules of the window size, the quick filter and the
// number of jobs, the list mode's operand and the options it excludes, the
// outputs that would share standard output, and the usage errors, as one
// table.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "batch/job_rules.h"

namespace {

using zentor::cli::Command;
using zentor::cli::Options;
using zentor::cli::ParseCommandLine;

// The table compares this text whole for kBadValue cases, while usage errors match on a part. A
// change of wording in the parser therefore has to be repeated here to the letter.
const char kWindowMessage[] = "Comparison window size must be between 16 and 65535 bytes";
const char kQuickMessage[] = "Quick filter must be between 0 and 1";

// One row of the table. The defaults below are the options expected from the bare arguments "src
// dir", so a case sets only what its arguments change, and each field it leaves alone also checks
// that nothing else moved. A new option needs a field here and a comparison in TableOfCases, or
// its value goes unchecked.
struct ParseCase {
  const char* pszName = "";
  std::vector<std::string> arguments;
  Command command = Command::kRun;
  std::string strMessage;  // for errors: the message, or a part of it for usage errors
  // Expected options for kRun.
  std::string strFilter = "*";  // every file
  bool bSubfolders = false;
  long nWindowSize = 1000;
  // Compared with plain equality, so the parser has to produce the very double that the compiler
  // makes of the literal, for example for 0.95.
  double dQuickFilter = 0.0;
  std::string strOutput;
  bool bOpen = false;
  std::string strSource = "src";
  std::string strDirectory = "dir";
  bool bTargetsFrom = false;
  std::string strTargetsFrom;
  bool bNullSeparated = false;
  // The count as it was given: 0 stays 0 in the parsed options, and ResolveJobCount turns it into
  // a number of cores later.
  int nJobs = 0;
  std::string strSegments;
  bool bJson = false;
  std::string strHtml;
  bool bQuiet = false;
  bool bNoReport = false;
};

// Fills in only the name, arguments, command and message; the expected options keep their
// defaults, which are compared for kRun alone. It also serves the help, version and manual cases,
// where the empty message is not compared with anything.
ParseCase Error(const char* pszName, std::vector<std::string> arguments, Command command,
                std::string strMessage) {
  ParseCase c;
  c.pszName = pszName;
  c.arguments = std::move(arguments);
  c.command = command;
  c.strMessage = std::move(strMessage);
  return c;
}

// A case that has to parse. The caller then overwrites the expected options that its arguments
// change.
ParseCase Run(const char* pszName, std::vector<std::string> arguments) {
  return Error(pszName, std::move(arguments), Command::kRun, "");
}

// A run that takes its targets from a list: SOURCE "src", no directory.
ParseCase ListRun(const char* pszName, std::vector<std::string> arguments,
                  std::string strList = "list.txt") {
  ParseCase c = Run(pszName, std::move(arguments));
  // With a list the only operand is SOURCE, so the default "dir" must not be expected.
  c.strDirectory.clear();
  c.bTargetsFrom = true;
  c.strTargetsFrom = std::move(strList);
  return c;
}

// Appends the cases of --targets-from and --null. The variable c is assigned a whole new case each
// time, so no expectation carries over from the case before.
void AddListCases(std::vector<ParseCase>& cases) {
  cases.push_back(ListRun("list", {"--targets-from", "list.txt", "src"}));
  cases.push_back(
      ListRun("list from standard input, source first", {"src", "--targets-from", "-"}, "-"));
  cases.push_back(ListRun("list after an equals sign", {"--targets-from=list.txt", "src"}));
  // An empty name cannot be told from an absent option by the string alone, which is why
  // bTargetsFrom is expected to be true beside an empty strTargetsFrom.
  ParseCase c = ListRun("an empty list name is still a list", {"--targets-from", "", "src"}, "");
  cases.push_back(c);
  c = ListRun("null-separated list", {"--null", "--targets-from", "-", "src"}, "-");
  c.bNullSeparated = true;
  cases.push_back(c);
  c = ListRun("list with the other options",
              {"--targets-from", "list.txt", "--window", "64", "--output", "r.txt", "src"});
  c.nWindowSize = 64, c.strOutput = "r.txt";
  cases.push_back(c);

  // Once a list is given, "src" fills the single operand and "dir" is one too many, although the
  // same two operands are right without a list.
  cases.push_back(Error("list and a directory operand",
                        {"--targets-from", "list.txt", "src", "dir"}, Command::kUsageError,
                        "extra operand 'dir'"));
  cases.push_back(Error("list without the source", {"--targets-from", "list.txt"},
                        Command::kUsageError, "missing operand SOURCE"));
  // The flat listing takes "*.*" as every file, yet it is refused here like "*.txt": what counts
  // is that the option was given, not whether its value would leave anything out.
  for (const char* pszOption : {"--filter=*.txt", "--filter=*.*", "--subfolders"}) {
    cases.push_back(Error("list refuses the directory's options",
                          {pszOption, "--targets-from", "list.txt", "src"}, Command::kUsageError,
                          "does not apply with '--targets-from'"));
  }
  cases.push_back(Error("null without a list", {"--null", "src", "dir"}, Command::kUsageError,
                        "option '--null' needs '--targets-from'"));
  cases.push_back(Error("null takes no value", {"--null=1", "--targets-from", "-", "src"},
                        Command::kUsageError, "option '--null' doesn't allow an argument"));
  // Window 3 is below the minimum of 16 and alone would give kBadValue. The expected kUsageError
  // shows that the combination of options is judged before the values.
  cases.push_back(Error("a wrong combination comes before a wrong window",
                        {"--window", "3", "--subfolders", "--targets-from", "-", "src"},
                        Command::kUsageError, "'--subfolders' does not apply"));
}

void AddJobCases(std::vector<ParseCase>& cases) {
  // 256 is the upper limit and is itself allowed, and leading zeros do no harm: "007" gives 7.
  for (const auto& [pszText, nJobs] : std::vector<std::pair<const char*, int>>{
           {"1", 1}, {"8", 8}, {"256", 256}, {"0", 0}, {"007", 7}}) {
    ParseCase c = Run("jobs", {"--jobs", pszText, "src", "dir"});
    c.nJobs = nJobs;
    cases.push_back(c);
  }
  // The text "x" alone is refused, so a value can be judged only once it is known to be the last
  // one given; reporting it as soon as it is met would break this case.
  ParseCase c = Run("the last --jobs counts; an earlier bad value is forgotten",
                    {"--jobs=x", "--jobs=3", "src", "dir"});
  c.nJobs = 3;
  cases.push_back(c);
  c = ListRun("jobs with a list", {"--jobs", "2", "--targets-from", "list.txt", "src"});
  c.nJobs = 2;
  cases.push_back(c);
  // 257 misses the limit by one, and the last text is too large for 64 bits and must be refused,
  // not wrapped into range. A plus sign is refused here although --window takes "+32". The message
  // repeats the text between quotes, so the empty value shows as ''.
  for (const char* pszBad :
       {"257", "-1", "+4", " 4", "4 ", "4x", "2.5", "", "abc", "99999999999999999999"}) {
    cases.push_back(Error("jobs refused", {"--jobs", pszBad, "src", "dir"}, Command::kUsageError,
                          std::string("invalid number of jobs '") + pszBad +
                              "': give 1 to 256, or 0 for one per core"));
  }
  // A bad number of jobs is a kUsageError and a bad window a kBadValue. With both wrong the jobs
  // message is expected, even though --window stands first.
  cases.push_back(Error("a bad jobs value is a usage error before a bad window",
                        {"--window", "3", "--jobs", "x", "src", "dir"}, Command::kUsageError,
                        "invalid number of jobs 'x'"));
}

void AddOutputCases(std::vector<ParseCase>& cases) {
  ParseCase c = Run("the three outputs",
                    {"--segments", "runs.txt", "--json", "--html", "r.html", "src", "dir"});
  c.strSegments = "runs.txt", c.bJson = true, c.strHtml = "r.html";
  cases.push_back(c);
  c = ListRun("outputs with a list", {"--targets-from", "list.txt", "--segments=s", "src"});
  c.strSegments = "s";
  cases.push_back(c);
  // The option stands last, so no argument is left to be its value; anywhere earlier it would take
  // the next argument, even an operand.
  cases.push_back(Error("segments without a file", {"src", "dir", "--segments"},
                        Command::kUsageError, "option '--segments' requires an argument"));
  cases.push_back(Error("json takes no value", {"--json=yes", "src", "dir"}, Command::kUsageError,
                        "option '--json' doesn't allow an argument"));
  c = Run("quiet", {"src", "--quiet", "dir"});
  c.bQuiet = true;
  cases.push_back(c);
  cases.push_back(Error("quiet takes no value", {"--quiet=1", "src", "dir"}, Command::kUsageError,
                        "option '--quiet' doesn't allow an argument"));
}

// Appends the cases of the one-letter options: apart, with the value joined on, and bundled. They
// expect the same fields as the long forms.
void AddShortOptionCases(std::vector<ParseCase>& cases) {
  ParseCase c = Run("every short option apart", {"-f", "*.txt", "-r", "-w", "64", "-o", "r.txt",
                                                 "-j", "2", "-q", "src", "dir"});
  c.strFilter = "*.txt", c.bSubfolders = true, c.nWindowSize = 64, c.strOutput = "r.txt";
  c.nJobs = 2, c.bQuiet = true;
  cases.push_back(c);
  // A letter that needs a value takes all the rest of its argument. In "-or.txt" the file is
  // "r.txt", and the r is not read as the flag -r, so bSubfolders stays false.
  c = Run("values joined to their letter", {"-f*.txt", "-w64", "-or.txt", "-j2", "src", "dir"});
  c.strFilter = "*.txt", c.nWindowSize = 64, c.strOutput = "r.txt", c.nJobs = 2;
  cases.push_back(c);
  // Read from left to right: r and q are flags, then w takes the remaining "64" as its value.
  c = Run("flags bundled, the last one taking the rest as its value", {"-rqw64", "src", "dir"});
  c.bSubfolders = true, c.bQuiet = true, c.nWindowSize = 64;
  cases.push_back(c);
  // Here w ends the bundle, so the value is the next argument, "64", and "dir" is still the second
  // operand.
  c = Run("flags bundled, the value in the next argument", {"src", "-qrw", "64", "dir"});
  c.bSubfolders = true, c.bQuiet = true, c.nWindowSize = 64;
  cases.push_back(c);
  c = Run("a short value may begin with a dash", {"-f", "-x*", "src", "dir"});
  c.strFilter = "-x*";
  cases.push_back(c);
  // After "--" the text "-w64" becomes the directory, and the window stays at its default of 1000.
  c = Run("after -- a short option is an operand", {"src", "--", "-w64"});
  c.strDirectory = "-w64";
  cases.push_back(c);
  c = ListRun("null in short", {"-0", "--targets-from", "-", "src"}, "-");
  c.bNullSeparated = true;
  cases.push_back(c);
  c = Run("long forms of quiet and no report", {"--quiet", "--no-report", "src", "dir"});
  c.bQuiet = true, c.bNoReport = true;
  cases.push_back(c);
  // 15 is one below the minimum. The short form has to give the same command and message as
  // --window does.
  cases.push_back(Error("a short window value goes through the job rules", {"-w15", "src", "dir"},
                        Command::kBadValue, kWindowMessage));

  cases.push_back(Error("short help", {"-h"}, Command::kHelp, ""));
  cases.push_back(Error("short version", {"src", "-V", "-x"}, Command::kVersion, ""));
  // q is accepted as a flag and h ends the reading before x is looked at. In the next case no h
  // comes first, so the x is an error.
  cases.push_back(
      Error("help inside a bundle wins over a bad letter after it", {"-qhx"}, Command::kHelp, ""));
  cases.push_back(Error("a bad letter inside a bundle", {"-rxq", "src", "dir"},
                        Command::kUsageError, "invalid option -- 'x'"));
  cases.push_back(Error("a short option without its value", {"src", "dir", "-w"},
                        Command::kUsageError, "option requires an argument -- 'w'"));
  // r is a flag, and j is the last letter of the last argument, so its value can come neither from
  // the bundle nor from a following argument.
  cases.push_back(Error("a bundle ending in a letter that needs a value", {"src", "dir", "-rj"},
                        Command::kUsageError, "option requires an argument -- 'j'"));
  cases.push_back(Error("no short form for a long-only option", {"-s", "x", "src", "dir"},
                        Command::kUsageError, "invalid option -- 's'"));
}

void AddStreamCases(std::vector<ParseCase>& cases) {
  ParseCase c = Run("source from standard input", {"-", "dir"});
  c.strSource = "-";
  cases.push_back(c);
  // Standard output has room for one output only; this passes because the runs go to a file.
  c = Run("the report to standard output", {"-o", "-", "--segments", "s.txt", "src", "dir"});
  c.strOutput = "-", c.strSegments = "s.txt";
  cases.push_back(c);
  c = Run("runs to standard output, no report", {"--segments", "-", "--no-report", "src", "dir"});
  c.strSegments = "-", c.bNoReport = true;
  cases.push_back(c);
  c = Run("JSON beside files", {"--json", "--html", "p.html", "-o", "r.txt", "src", "dir"});
  c.bJson = true, c.strHtml = "p.html", c.strOutput = "r.txt";
  cases.push_back(c);

  // Each entry pairs the clashing options with the expected message. The order of the names in a
  // message is fixed and does not follow the command line: "--html - --segments -" is reported
  // with --segments first, and "--segments=- --output=-" with --output first.
  const std::vector<std::pair<std::vector<std::string>, std::string>> conflicts = {
      {{"-o", "-", "--json"}, "options '--output -' and '--json' both write to standard output"},
      {{"--html", "-", "--segments", "-"},
       "options '--segments -' and '--html -' both write to standard output"},
      {{"--segments=-", "--output=-"},
       "options '--output -' and '--segments -' both write to standard output"},
      {{"--no-report", "-o", "r.txt"}, "options '--output' and '--no-report' exclude each other"},
      {{"--no-report", "--open"}, "option '--open' needs a report file"},
      {{"--open", "-o", "-"}, "option '--open' needs a report file"},
  };
  for (const auto& [arguments, strMessage] : conflicts) {
    std::vector<std::string> all = arguments;
    // The operands complete the command line, so the clash is the only thing wrong with it and no
    // missing operand can be reported instead.
    all.insert(all.end(), {"src", "dir"});
    cases.push_back(
        Error("outputs that do not go together", all, Command::kUsageError, strMessage));
  }
  cases.push_back(Error("standard input cannot be both the source and the list",
                        {"--targets-from", "-", "-"}, Command::kUsageError,
                        "SOURCE '-' and '--targets-from -' both read standard input"));
  c = ListRun("source from standard input, list from a file", {"--targets-from", "l.txt", "-"},
              "l.txt");
  c.strSource = "-";
  cases.push_back(c);
}

// Builds the whole table: first the long options, number rules, help and general usage errors,
// then the groups from the Add functions. Every case is parsed on its own, so the order decides
// only which failure shows first.
std::vector<ParseCase> Cases() {
  std::vector<ParseCase> cases;
  cases.push_back(Run("defaults as at the first start", {"src", "dir"}));

  ParseCase c =
      Run("every option", {"--filter", "*.txt", "--subfolders", "--window", "64", "--quick-filter",
                           "0.25", "--output", "r.txt", "--open", "src", "dir"});
  c.strFilter = "*.txt", c.bSubfolders = true, c.nWindowSize = 64, c.dQuickFilter = 0.25;
  c.strOutput = "r.txt", c.bOpen = true;
  cases.push_back(c);

  c = Run("values after an equals sign",
          {"--filter=a*", "--window=20", "--quick-filter=1", "--output=o.txt", "src", "dir"});
  c.strFilter = "a*", c.nWindowSize = 20, c.dQuickFilter = 1.0, c.strOutput = "o.txt";
  cases.push_back(c);

  c = Run("options between and after the operands", {"src", "--window", "16", "dir", "--open"});
  c.nWindowSize = 16, c.bOpen = true;
  cases.push_back(c);

  c = Run("the last of a repeated option counts",
          {"--window", "99", "--window", "100", "src", "dir"});
  c.nWindowSize = 100;
  cases.push_back(c);

  c = Run("a value may begin with a dash", {"--filter", "-x*", "src", "dir"});
  c.strFilter = "-x*";
  cases.push_back(c);

  // The first "--" ends the options and is not an operand itself, so "--src" is the source and "-"
  // the directory, both as plain text.
  c = Run("after -- everything is an operand", {"--", "--src", "-"});
  c.strSource = "--src", c.strDirectory = "-";
  cases.push_back(c);

  c = Run("a lone dash is an operand", {"-", "dir"});
  c.strSource = "-";
  cases.push_back(c);

  // Window size: the whole text is one decimal number.
  c = Run("window 16 is the smallest", {"--window", "16", "src", "dir"});
  c.nWindowSize = 16;
  cases.push_back(c);
  c = Run("window 65535 is the largest", {"--window", "65535", "src", "dir"});
  c.nWindowSize = 65535;
  cases.push_back(c);
  c = Run("window with a plus sign", {"--window", "+32", "src", "dir"});
  c.nWindowSize = 32;
  cases.push_back(c);
  // 15 and 65536 miss the limits by one, and the very long numbers must not wrap into range.
  // Others, such as "0x20", "32 " and "+32.9", hold a number within the limits but are not written
  // as one whole decimal number. All of them get the same message.
  for (const char* pszBad :
       {"15", "65536", "-5", "0", "abc", "", " ", "99999999999999999999", "-99999999999999999999",
        "0x20", "64k", "16abc", " 32", "32 ", " 64 bytes", "+32.9", "1e3"}) {
    cases.push_back(Error("window refused", {"--window", pszBad, "src", "dir"}, Command::kBadValue,
                          kWindowMessage));
  }

  // Quick filter: the whole text is one number.
  c = Run("quick filter 0", {"--quick-filter", "0", "src", "dir"});
  // 0 is also the default, so this case shows that the text is accepted, not that its value is
  // stored.
  cases.push_back(c);
  c = Run("quick filter 1", {"--quick-filter", "1", "src", "dir"});
  c.dQuickFilter = 1.0;
  cases.push_back(c);
  c = Run("quick filter without a leading digit", {"--quick-filter", ".95", "src", "dir"});
  c.dQuickFilter = 0.95;
  cases.push_back(c);
  c = Run("quick filter in exponent form", {"--quick-filter", "5e-1", "src", "dir"});
  c.dQuickFilter = 0.5;
  cases.push_back(c);
  // "nan" needs care in the range check: every ordered comparison with it is false, so a test for
  // "below 0 or above 1" alone would let it through. "0,5" shows that a comma is no decimal point.
  for (const char* pszBad : {"1.0001", "-0.1", "1.5", "abc", "", "nan", "inf", "-inf", " 1.0x",
                             "1.0x", " 0.5", "0.5 ", "0,5"}) {
    cases.push_back(Error("quick filter refused", {"--quick-filter", pszBad, "src", "dir"},
                          Command::kBadValue, kQuickMessage));
  }
  // The quick filter comes first on the command line, yet the window's message is expected: the
  // values are checked in a fixed order and the first wrong one is reported alone.
  cases.push_back(Error("both numbers wrong: only the window's message",
                        {"--quick-filter", "2", "--window", "3", "src", "dir"}, Command::kBadValue,
                        kWindowMessage));

  // Help and version win over what follows them.
  cases.push_back(Error("help", {"--help"}, Command::kHelp, ""));
  // Reading stops at --help, so neither the unknown option after it nor the missing directory is
  // reported.
  cases.push_back(
      Error("help before a wrong option", {"src", "--help", "--bogus"}, Command::kHelp, ""));
  cases.push_back(Error("version", {"--version", "src"}, Command::kVersion, ""));
  cases.push_back(Error("manual", {"--manual", "--bogus"}, Command::kManual, ""));

  // Usage errors.
  cases.push_back(Error("unknown option", {"--bogus", "src", "dir"}, Command::kUsageError,
                        "unrecognized option '--bogus'"));
  cases.push_back(Error("unknown short option", {"-x", "64", "src", "dir"}, Command::kUsageError,
                        "invalid option -- 'x'"));
  // Unlike getopt_long, which accepts an unambiguous beginning of a long option, the parser wants
  // the full name.
  cases.push_back(Error("a prefix of an option is not the option", {"--win", "64", "src", "dir"},
                        Command::kUsageError, "unrecognized option '--win'"));
  cases.push_back(Error("unknown option with a value", {"--colour=red", "src", "dir"},
                        Command::kUsageError, "unrecognized option '--colour=red'"));
  cases.push_back(Error("a flag given a value", {"--open=yes", "src", "dir"}, Command::kUsageError,
                        "option '--open' doesn't allow an argument"));
  // Each option stands last and finds no value. For --targets-from the two operands would also be
  // one too many, but the missing value is reported first.
  for (const char* pszOption :
       {"--filter", "--window", "--quick-filter", "--output", "--targets-from", "--jobs"}) {
    cases.push_back(Error("missing value", {"src", "dir", pszOption}, Command::kUsageError,
                          std::string("option '") + pszOption + "' requires an argument"));
  }
  cases.push_back(Error("no operands", {}, Command::kUsageError, "missing operands"));
  cases.push_back(Error("one operand", {"src"}, Command::kUsageError, "missing operand"));
  cases.push_back(Error("three operands", {"src", "dir", "more"}, Command::kUsageError,
                        "extra operand 'more'"));
  cases.push_back(Error("usage errors come before value checks", {"--window", "3", "src"},
                        Command::kUsageError, "missing operand"));
  AddListCases(cases);
  AddJobCases(cases);
  AddOutputCases(cases);
  AddShortOptionCases(cases);
  AddStreamCases(cases);
  return cases;
}

// Names such as "window refused" are shared by many cases, so the arguments are added to tell them
// apart. The brackets make empty and blank texts visible: " 4" shows as "[--jobs] [ 4] [src]
// [dir]".
std::string Describe(const ParseCase& c) {
  std::string strText = c.pszName;
  strText += ":";
  for (const std::string& strArgument : c.arguments) strText += " [" + strArgument + "]";
  return strText;
}

TEST(ParseCommandLine, TableOfCases) {
  for (const ParseCase& c : Cases()) {
    SCOPED_TRACE(Describe(c));
    const auto parsed = ParseCommandLine(c.arguments);
    // What is compared next depends on the command, so a wrong one ends the whole test here and
    // the later cases do not run. The comparisons below only record a failure and go on. For help,
    // version and manual this is the only check.
    ASSERT_EQ(parsed.command, c.command);
    if (c.command == Command::kRun) {
      const Options& o = parsed.options;
      EXPECT_EQ(o.strFilter, c.strFilter);
      EXPECT_EQ(o.bSubfolders, c.bSubfolders);
      // The expected size is a long and is cast to the unsigned type it is compared with; the kRun
      // cases expect 16 to 65535, so the cast loses nothing.
      EXPECT_EQ(o.job.window.Bytes(), static_cast<std::uint32_t>(c.nWindowSize));
      EXPECT_EQ(o.job.dQuickFilter, c.dQuickFilter);
      EXPECT_EQ(o.job.strReportPath, c.strOutput);
      EXPECT_EQ(o.bOpen, c.bOpen);
      EXPECT_EQ(o.job.strSourceFile, c.strSource);
      EXPECT_EQ(o.job.strDirectory, c.strDirectory);
      EXPECT_EQ(o.bTargetsFrom, c.bTargetsFrom);
      EXPECT_EQ(o.strTargetsFrom, c.strTargetsFrom);
      EXPECT_EQ(o.bNullSeparated, c.bNullSeparated);
      EXPECT_EQ(o.nJobs, c.nJobs);
      EXPECT_EQ(o.strSegments, c.strSegments);
      EXPECT_EQ(o.bJson, c.bJson);
      EXPECT_EQ(o.strHtml, c.strHtml);
      EXPECT_EQ(o.bQuiet, c.bQuiet);
      EXPECT_EQ(o.bNoReport, c.bNoReport);
      EXPECT_EQ(parsed.strMessage, "");
    } else if (c.command == Command::kBadValue) {
      EXPECT_EQ(parsed.strMessage, c.strMessage);
    } else if (c.command == Command::kUsageError) {
      EXPECT_NE(parsed.strMessage.find(c.strMessage), std::string::npos) << parsed.strMessage;
      EXPECT_EQ(parsed.strMessage.find('\n'), std::string::npos) << "one line";
    }
  }
}

// Calls the two number readers directly, since the table sees only the final message and cannot
// tell a text refused for its form from one refused for its range.
TEST(NumberParsing, TakesOnlyAWholeNumber) {
  using zentor::NumberForm;
  // None of the refused texts below holds a 7, so the later check would notice a partly read
  // number written into the variable.
  std::int32_t nValue = 7;
  for (const char* pszBad : {"abc", "", "40000 ", "\t40000", "40k"}) {
    EXPECT_FALSE(zentor::ReadWindowSize(pszBad, NumberForm::kWhole, nValue)) << pszBad;
  }
  EXPECT_EQ(nValue, 7) << "a refused text leaves the value alone";
  // The reader judges only the form of the text: -5 is a whole number and is returned, while the
  // table above expects --window -5 to be refused for its range.
  EXPECT_TRUE(zentor::ReadWindowSize("-5", NumberForm::kWhole, nValue));
  EXPECT_EQ(nValue, -5);
  double dValue = 0.5;
  // "." has no digit at all, and "0.9.5" would pass as 0.9 if the reading stopped quietly at the
  // second dot.
  for (const char* pszBad : {".", " .95", ".95 ", "0.9.5"}) {
    EXPECT_FALSE(zentor::ReadQuickFilter(pszBad, NumberForm::kWhole, dValue)) << pszBad;
  }
  EXPECT_EQ(dValue, 0.5);
  EXPECT_TRUE(zentor::ReadQuickFilter(".95", NumberForm::kWhole, dValue));
  EXPECT_EQ(dValue, 0.95);
}

}  // namespace
