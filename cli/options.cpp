// Parsing the command line: options with and without values, the operands,
// the options that exclude each other, and the checks of the numbers.
#include "cli/options.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "batch/file_listing.h"
#include "batch/job_rules.h"
#include "cli/job_count.h"

namespace zentor::cli {

namespace {

enum class OptionKind {
  kFilter,
  kSubfolders,
  kWindow,
  kQuickFilter,
  kOutput,
  kOpen,
  kTargetsFrom,
  kNull,
  kJobs,
  kSegments,
  kJson,
  kHtml,
  kAllPairs,
  kAgainst,
  kMinShared,
  kQuiet,
  kNoReport,
  kBuildIndex,
  kUpdateIndex,
  kIndex,
  kListUnshared,
  kHelp,
  kVersion,
  kManual
};

struct OptionName {
  const char* pszName;
  OptionKind kind;
  bool bTakesValue;
  char cShort;  // the one-letter form; 0: none
};

const OptionName kOptionNames[] = {
    {"--filter", OptionKind::kFilter, true, 'f'},
    {"--subfolders", OptionKind::kSubfolders, false, 'r'},
    {"--window", OptionKind::kWindow, true, 'w'},
    {"--quick-filter", OptionKind::kQuickFilter, true, 0},
    {"--output", OptionKind::kOutput, true, 'o'},
    {"--open", OptionKind::kOpen, false, 0},
    {"--targets-from", OptionKind::kTargetsFrom, true, 0},
    {"--null", OptionKind::kNull, false, '0'},
    {"--jobs", OptionKind::kJobs, true, 'j'},
    {"--segments", OptionKind::kSegments, true, 0},
    {"--json", OptionKind::kJson, false, 0},
    {"--html", OptionKind::kHtml, true, 0},
    {"--all-pairs", OptionKind::kAllPairs, false, 0},
    {"--against", OptionKind::kAgainst, true, 0},
    {"--min-shared", OptionKind::kMinShared, true, 0},
    {"--quiet", OptionKind::kQuiet, false, 'q'},
    {"--no-report", OptionKind::kNoReport, false, 0},
    {"--build-index", OptionKind::kBuildIndex, true, 0},
    {"--update-index", OptionKind::kUpdateIndex, true, 0},
    {"--index", OptionKind::kIndex, true, 0},
    {"--list-unshared", OptionKind::kListUnshared, false, 0},
    {"--help", OptionKind::kHelp, false, 'h'},
    {"--version", OptionKind::kVersion, false, 'V'},
    {"--manual", OptionKind::kManual, false, 0},
};

const OptionName* FindOption(const std::string& strName) {
  for (const OptionName& option : kOptionNames) {
    if (strName == option.pszName) return &option;
  }
  return nullptr;
}

const OptionName* FindShortOption(char cName) {
  for (const OptionName& option : kOptionNames) {
    if (option.cShort != 0 && option.cShort == cName) return &option;
  }
  return nullptr;
}

ParsedCommandLine UsageError(const std::string& strMessage) {
  ParsedCommandLine parsed;
  parsed.command = Command::kUsageError;
  parsed.strMessage = strMessage;
  return parsed;
}

// What is checked once every argument is read: the value texts of the
// numbers, so that the checks follow the window's order whatever the order of
// options, and whether --filter was given at all.
struct DeferredChecks {
  std::optional<std::string> window;
  std::optional<std::string> quickFilter;
  std::optional<std::string> jobs;
  std::optional<std::string> minShared;
  bool bQuickFilterGiven = false;
  // The index options given, in order ("--index", "--build-index", ...).
  std::vector<const char*> apszIndexOptions;
};

void TakeIndexOption(IndexMode eMode, const char* pszName, const std::string& strValue,
                     Options& options, DeferredChecks& numbers) {
  options.eIndexMode = eMode;
  options.strIndex = strValue;
  numbers.apszIndexOptions.push_back(pszName);
}

void ApplyOption(OptionKind kind, const std::string& strValue, Options& options,
                 DeferredChecks& numbers) {
  switch (kind) {
    case OptionKind::kFilter:
      options.strFilter = strValue;
      options.bFilterGiven = true;
      break;
    case OptionKind::kSubfolders:
      options.bSubfolders = true;
      break;
    case OptionKind::kWindow:
      numbers.window = strValue;
      options.bWindowGiven = true;
      break;
    case OptionKind::kQuickFilter:
      numbers.quickFilter = strValue;
      numbers.bQuickFilterGiven = true;
      break;
    case OptionKind::kOutput:
      options.job.strReportPath = strValue;
      break;
    case OptionKind::kOpen:
      options.bOpen = true;
      break;
    case OptionKind::kTargetsFrom:
      options.bTargetsFrom = true;
      options.strTargetsFrom = strValue;
      break;
    case OptionKind::kNull:
      options.bNullSeparated = true;
      break;
    case OptionKind::kJobs:
      numbers.jobs = strValue;
      break;
    case OptionKind::kSegments:
      options.strSegments = strValue;
      break;
    case OptionKind::kJson:
      options.bJson = true;
      break;
    case OptionKind::kHtml:
      options.strHtml = strValue;
      break;
    case OptionKind::kAllPairs:
      options.bAllPairs = true;
      break;
    case OptionKind::kAgainst:
      options.bAgainst = true;
      options.strAgainst = strValue;
      break;
    case OptionKind::kMinShared:
      numbers.minShared = strValue;
      break;
    case OptionKind::kQuiet:
      options.bQuiet = true;
      break;
    case OptionKind::kNoReport:
      options.bNoReport = true;
      break;
    case OptionKind::kBuildIndex:
      TakeIndexOption(IndexMode::kBuild, "--build-index", strValue, options, numbers);
      break;
    case OptionKind::kUpdateIndex:
      TakeIndexOption(IndexMode::kUpdate, "--update-index", strValue, options, numbers);
      break;
    case OptionKind::kIndex:
      TakeIndexOption(IndexMode::kQuery, "--index", strValue, options, numbers);
      break;
    case OptionKind::kListUnshared:
      options.bListUnshared = true;
      break;
    case OptionKind::kHelp:
    case OptionKind::kVersion:
    case OptionKind::kManual:
      break;
  }
}

// Reads the short options bundled in arguments[i] ("-rq", "-w64", "-w 64"),
// moving i past a value that is the next argument; each one read goes to
// take. False with a usage message.
template <typename Take>
bool ReadShortOptions(const std::vector<std::string>& arguments, std::size_t& i,
                      std::string& strMessage, const Take& take) {
  const std::string& strArgument = arguments[i];
  for (std::size_t k = 1; k < strArgument.size(); ++k) {
    const OptionName* pOption = FindShortOption(strArgument[k]);
    if (pOption == nullptr) {
      strMessage = std::string("invalid option -- '") + strArgument[k] + "'";
      return false;
    }
    if (!pOption->bTakesValue) {
      if (!take(*pOption, std::string())) return true;
      continue;
    }
    if (k + 1 < strArgument.size()) {
      take(*pOption, strArgument.substr(k + 1));
    } else if (i + 1 < arguments.size()) {
      take(*pOption, arguments[++i]);
    } else {
      strMessage = std::string("option requires an argument -- '") + strArgument[k] + "'";
      return false;
    }
    return true;
  }
  return true;
}

// Reads the option at arguments[i] and its value, moving i past the value
// when it is the next argument. False with a usage message.
bool ReadOption(const std::vector<std::string>& arguments, std::size_t& i,
                const OptionName*& pOption, std::string& strValue, std::string& strMessage) {
  const std::string& strArgument = arguments[i];
  const std::size_t nEquals = strArgument.find('=');
  const std::string strName = strArgument.substr(0, nEquals);
  pOption = strName.size() > 2 ? FindOption(strName) : nullptr;
  if (pOption == nullptr) {
    strMessage = "unrecognized option '" + strArgument + "'";
    return false;
  }
  if (nEquals != std::string::npos) {
    strValue = strArgument.substr(nEquals + 1);
    if (!pOption->bTakesValue) strMessage = "option '" + strName + "' doesn't allow an argument";
    return pOption->bTakesValue;
  }
  if (!pOption->bTakesValue) return true;
  if (i + 1 >= arguments.size()) {
    strMessage = "option '" + strName + "' requires an argument";
    return false;
  }
  strValue = arguments[++i];
  return true;
}

// With --targets-from: SOURCE alone.
bool TakeListOperand(const std::vector<std::string>& operands, Options& options,
                     std::string& strMessage) {
  if (operands.empty()) {
    strMessage = "missing operand SOURCE";
  } else if (operands.size() > 1) {
    strMessage = "extra operand '" + operands[1] + "': with --targets-from there is no DIRECTORY";
  } else {
    options.job.strSourceFile = operands[0];
    return true;
  }
  return false;
}

// With a mode that takes a folder (--all-pairs, --build-index, named by
// pszMode): DIRECTORY alone, or nothing with --targets-from.
bool TakeFolderOperand(const std::vector<std::string>& operands, const char* pszMode,
                       Options& options, std::string& strMessage) {
  if (options.bTargetsFrom && !operands.empty()) {
    strMessage = "extra operand '" + operands[0] + "': with " + pszMode +
                 " and --targets-from the list names the files";
  } else if (options.bTargetsFrom) {
    return true;
  } else if (operands.empty()) {
    strMessage = "missing operand DIRECTORY";
  } else if (operands.size() > 1) {
    strMessage = "extra operand '" + operands[1] + "': with " + pszMode + " there is no SOURCE";
  } else {
    options.job.strDirectory = operands[0];
    return true;
  }
  return false;
}

// With --build-index: as --all-pairs; with --update-index nothing; with
// --index one SOURCE or more.
bool TakeIndexOperands(const std::vector<std::string>& operands, Options& options,
                       std::string& strMessage) {
  switch (options.eIndexMode) {
    case IndexMode::kBuild:
      return TakeFolderOperand(operands, "--build-index", options, strMessage);
    case IndexMode::kUpdate:
      if (operands.empty()) return true;
      strMessage = "extra operand '" + operands[0] +
                   "': --update-index lists the files as the index records";
      return false;
    case IndexMode::kQuery:
    case IndexMode::kNone:
      break;
  }
  if (operands.empty()) {
    strMessage = "missing operand SOURCE";
    return false;
  }
  if (std::count(operands.begin(), operands.end(), std::string(kStandardStream)) > 1) {
    strMessage = "SOURCE '-' is given twice: standard input is read once";
    return false;
  }
  options.astrSources = operands;
  options.job.strSourceFile = operands[0];
  return true;
}

// SOURCE and DIRECTORY, exactly two of them; SOURCE alone with --targets-from.
bool TakeOperands(const std::vector<std::string>& operands, Options& options,
                  std::string& strMessage) {
  if (options.eIndexMode != IndexMode::kNone) {
    return TakeIndexOperands(operands, options, strMessage);
  }
  if (options.bAllPairs) return TakeFolderOperand(operands, "--all-pairs", options, strMessage);
  if (options.bTargetsFrom) return TakeListOperand(operands, options, strMessage);
  if (operands.empty()) {
    strMessage = "missing operands SOURCE and DIRECTORY";
  } else if (operands.size() == 1) {
    strMessage = "missing operand DIRECTORY after '" + operands[0] + "'";
  } else if (operands.size() > 2) {
    strMessage = "extra operand '" + operands[2] + "'";
  } else {
    options.job.strSourceFile = operands[0];
    options.job.strDirectory = operands[1];
    return true;
  }
  return false;
}

// The options that only go with --all-pairs, or never with it. False with a
// usage message.
bool CheckAllPairsCombination(const DeferredChecks& numbers, const Options& options,
                              std::string& strMessage) {
  if (!options.bAllPairs) {
    if (!numbers.minShared && !options.bAgainst) return true;
    strMessage = std::string("option '") + (options.bAgainst ? "--against" : "--min-shared") +
                 "' needs '--all-pairs'";
    return false;
  }
  const char* pszOption = nullptr;
  if (numbers.bQuickFilterGiven) pszOption = "--quick-filter";
  if (!options.strSegments.empty()) pszOption = "--segments";
  if (options.bOpen) pszOption = "--open";  // the pairs file is no report to open
  if (options.bNoReport) pszOption = "--no-report";
  if (pszOption == nullptr) return true;
  strMessage = std::string("option '") + pszOption + "' does not apply with '--all-pairs'";
  return false;
}

// The options that do not go with building or updating an index, or with
// its query. False with a usage message.
bool CheckIndexCombination(const DeferredChecks& numbers, const Options& options,
                           std::string& strMessage) {
  const auto& modes = numbers.apszIndexOptions;
  if (modes.empty()) {
    if (!options.bListUnshared) return true;
    strMessage = "option '--list-unshared' needs '--index'";
    return false;
  }
  for (const char* pszOther : modes) {
    if (std::string(pszOther) == modes[0]) continue;
    strMessage =
        std::string("options '") + modes[0] + "' and '" + pszOther + "' exclude each other";
    return false;
  }
  if (modes.size() > 1) {
    strMessage = std::string("option '") + modes[0] + "' is given more than once";
    return false;
  }
  const char* pszOption = nullptr;
  const char* pszWhy = "";
  if (options.bAllPairs) pszOption = "--all-pairs";
  if (options.eIndexMode == IndexMode::kQuery) {
    if (options.bFilterGiven || options.bSubfolders || options.bTargetsFrom) {
      pszOption = options.bTargetsFrom   ? "--targets-from"
                  : options.bFilterGiven ? "--filter"
                                         : "--subfolders";
      pszWhy = ": the index records its files";
    }
    if (options.bListUnshared && !options.bJson) {
      strMessage = "option '--list-unshared' needs '--json'";
      return false;
    }
  } else {
    // Building and updating write the index and nothing else.
    if (numbers.bQuickFilterGiven) pszOption = "--quick-filter";
    if (!options.job.strReportPath.empty()) pszOption = "--output";
    if (!options.strSegments.empty()) pszOption = "--segments";
    if (!options.strHtml.empty()) pszOption = "--html";
    if (options.bJson) pszOption = "--json";
    if (options.bOpen) pszOption = "--open";
    if (options.bNoReport) pszOption = "--no-report";
    if (options.bListUnshared) pszOption = "--list-unshared";
  }
  if (options.eIndexMode == IndexMode::kUpdate &&
      (options.bWindowGiven || options.bFilterGiven || options.bSubfolders ||
       options.bTargetsFrom || options.bNullSeparated)) {
    pszOption = options.bWindowGiven   ? "--window"
                : options.bFilterGiven ? "--filter"
                : options.bSubfolders  ? "--subfolders"
                : options.bTargetsFrom ? "--targets-from"
                                       : "--null";
    pszWhy = ": the index records it";
  }
  if (pszOption == nullptr) return true;
  strMessage =
      std::string("option '") + pszOption + "' does not apply with '" + modes[0] + "'" + pszWhy;
  return false;
}

// With several sources (--index), each run makes its own outputs: a file
// named for the report, the list of runs or the page would hold only the
// last; standard output takes them one after the other.
bool CheckSeveralSources(const Options& options, std::string& strMessage) {
  if (options.astrSources.size() < 2) return true;
  const std::pair<const std::string*, const char*> outputs[] = {
      {&options.job.strReportPath, "--output"},
      {&options.strSegments, "--segments"},
      {&options.strHtml, "--html"}};
  for (const auto& [pstrPath, pszOption] : outputs) {
    if (pstrPath->empty() || *pstrPath == kStandardStream) continue;
    strMessage = std::string("option '") + pszOption +
                 "' names one file: with several SOURCEs give '-' or leave it out";
    return false;
  }
  return true;
}

// The report's options that exclude each other, and the outputs that would
// share standard output. False with a usage message.
bool CheckOutputs(const Options& options, std::string& strMessage) {
  const std::string& strReport = options.job.strReportPath;
  if (options.bNoReport && !strReport.empty()) {
    strMessage = "options '--output' and '--no-report' exclude each other";
    return false;
  }
  if (options.bOpen && (options.bNoReport || strReport == kStandardStream)) {
    strMessage = "option '--open' needs a report file";
    return false;
  }
  std::vector<const char*> apszWriters;
  if (strReport == kStandardStream) apszWriters.push_back("--output -");
  if (options.strSegments == kStandardStream) apszWriters.push_back("--segments -");
  if (options.strHtml == kStandardStream) apszWriters.push_back("--html -");
  if (options.bJson) apszWriters.push_back("--json");
  if (apszWriters.size() > 1) {
    strMessage = std::string("options '") + apszWriters[0] + "' and '" + apszWriters[1] +
                 "' both write to standard output";
    return false;
  }
  return true;
}

// The options that only go with a directory, or only with a list. False with
// a usage message.
bool CheckCombination(const DeferredChecks& numbers, const Options& options,
                      std::string& strMessage) {
  if (options.bTargetsFrom && (options.bFilterGiven || options.bSubfolders)) {
    const char* pszOption = options.bFilterGiven ? "--filter" : "--subfolders";
    strMessage = std::string("option '") + pszOption +
                 "' does not apply with '--targets-from': the list names the targets";
    return false;
  }
  // The filter is matched against file names; a folder in it would list one
  // folder's files while the run looked for them in another.
  if (options.bFilterGiven && FilterFolderLength(options.strFilter.c_str()) != 0) {
    strMessage = "option '--filter' names files, not folders: '" + options.strFilter +
                 "' (give the folder as DIRECTORY)";
    return false;
  }
  if (!CheckIndexCombination(numbers, options, strMessage)) return false;
  if (options.bNullSeparated && !options.bTargetsFrom && !options.bAgainst) {
    strMessage = "option '--null' needs '--targets-from'";
    return false;
  }
  if (!CheckAllPairsCombination(numbers, options, strMessage)) return false;
  return CheckOutputs(options, strMessage);
}

// Standard input and output each serve one purpose: SOURCE or the list of
// targets; the report, the list of runs, the page or the JSON rows.
bool CheckStandardStreams(const Options& options, std::string& strMessage) {
  if (options.job.strSourceFile == kStandardStream && options.bTargetsFrom &&
      options.strTargetsFrom == kStandardStream) {
    strMessage = "SOURCE '-' and '--targets-from -' both read standard input";
    return false;
  }
  if (options.bAgainst && options.strAgainst == kStandardStream && options.bTargetsFrom &&
      options.strTargetsFrom == kStandardStream) {
    strMessage = "'--targets-from -' and '--against -' both read standard input";
    return false;
  }
  return true;
}

// The number of jobs, when given; false with a usage message.
bool CheckJobs(const DeferredChecks& numbers, Options& options, std::string& strMessage) {
  if (numbers.jobs && !ParseJobCount(*numbers.jobs, options.nJobs)) {
    strMessage = JobCountMessage(*numbers.jobs);
    return false;
  }
  return true;
}

// Checks the numbers by the job rules, each text taken whole, and the minimum
// share; false with the message for the first one that is wrong.
bool CheckNumbers(const DeferredChecks& numbers, BatchJob& job, double& dMinShared,
                  std::string& strMessage) {
  const char* pszProblem = nullptr;
  if (numbers.window) {
    std::int32_t nRead = 0;
    pszProblem = TakeWindowSize(numbers.window->c_str(), NumberForm::kWhole, nRead, job.window);
  }
  if (pszProblem == nullptr && numbers.quickFilter) {
    pszProblem =
        TakeQuickFilter(numbers.quickFilter->c_str(), NumberForm::kWhole, job.dQuickFilter);
  }
  if (pszProblem == nullptr && numbers.minShared) {
    double dValue = 0.0;
    if (!ReadQuickFilter(numbers.minShared->c_str(), NumberForm::kWhole, dValue) ||
        !(dValue >= 0.0 && dValue <= 1.0)) {
      pszProblem = kMinSharedMessage;
    } else {
      dMinShared = dValue;
    }
  }
  if (pszProblem != nullptr) strMessage = pszProblem;
  return pszProblem == nullptr;
}

}  // namespace

BatchJob DefaultJob() {
  BatchJob job;
  job.dQuickFilter = kDefaultQuickFilter;
  // Names come from the file system or the user's own list: a blank at either
  // end belongs to the name.
  job.bNamesAsWritten = true;
  return job;
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  ParsedCommandLine parsed;
  DeferredChecks numbers;
  std::vector<std::string> operands;
  std::string strMessage;
  bool bOptionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& strArgument = arguments[i];
    if (bOptionsEnded || strArgument.size() < 2 || strArgument[0] != '-') {
      operands.push_back(strArgument);
    } else if (strArgument == "--") {
      bOptionsEnded = true;
    } else if (strArgument[1] != '-') {
      const auto take = [&](const OptionName& option, const std::string& strValue) {
        if (option.kind == OptionKind::kHelp) parsed.command = Command::kHelp;
        if (option.kind == OptionKind::kVersion) parsed.command = Command::kVersion;
        if (parsed.command != Command::kRun) return false;
        ApplyOption(option.kind, strValue, parsed.options, numbers);
        return true;
      };
      if (!ReadShortOptions(arguments, i, strMessage, take)) return UsageError(strMessage);
      if (parsed.command != Command::kRun) return parsed;
    } else {
      const OptionName* pOption = nullptr;
      std::string strValue;
      if (!ReadOption(arguments, i, pOption, strValue, strMessage)) return UsageError(strMessage);
      if (pOption->kind == OptionKind::kHelp) parsed.command = Command::kHelp;
      if (pOption->kind == OptionKind::kVersion) parsed.command = Command::kVersion;
      if (pOption->kind == OptionKind::kManual) parsed.command = Command::kManual;
      if (parsed.command != Command::kRun) return parsed;
      ApplyOption(pOption->kind, strValue, parsed.options, numbers);
    }
  }
  if (!CheckCombination(numbers, parsed.options, strMessage) ||
      !TakeOperands(operands, parsed.options, strMessage) ||
      !CheckSeveralSources(parsed.options, strMessage) ||
      !CheckStandardStreams(parsed.options, strMessage) ||
      !CheckJobs(numbers, parsed.options, strMessage)) {
    return UsageError(strMessage);
  }
  if (!CheckNumbers(numbers, parsed.options.job, parsed.options.dMinShared, parsed.strMessage)) {
    parsed.command = Command::kBadValue;
  }
  return parsed;
}

}  // namespace zentor::cli
