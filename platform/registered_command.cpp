// The command lines of registered programs, composed as plain code so that
// both forms are tested on any system: the Windows command line with the
// document and the system folder put in, and the argument vector of a desktop
// entry's Exec value with its field codes expanded.
#include "platform/registered_command.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zentor {
namespace {

const char* TextOrEmpty(const char* pszText) {
  return pszText != nullptr ? pszText : "";
}

// Replaces nCount characters at nPos of text by the insertion.
void ReplaceRange(CTextString& text, int nPos, int nCount, const char* pszInsertion) {
  CTextString result;
  if (nPos > 0) {
    result.AssignLeft(text.Text(), nPos);
  }
  result.Append(pszInsertion);
  result.Append(text.Text() + nPos + nCount);
  text.Assign(result.Text());
}

// The first "%1" becomes the quoted path; without one the quoted path is appended.
void PutInDocument(CTextString& commandLine, const char* pszDocumentPath) {
  CTextString quoted("\"");
  quoted.Append(pszDocumentPath);
  quoted.Append("\"");
  const char* pszPlaceholder = FindText(commandLine.Text(), "%1");
  if (pszPlaceholder == nullptr) {
    commandLine.Append(" ");
    commandLine.Append(quoted.Text());
    return;
  }
  ReplaceRange(commandLine, static_cast<int>(pszPlaceholder - commandLine.Text()), 2,
               quoted.Text());
}

// The system folder's parent with a backslash: C:\Windows\system32 gives
// C:\Windows\ (a backslash in the very last position does not count as a cut).
std::string SystemRootFolder(const char* pszSystemFolder) {
  std::string folder = pszSystemFolder;
  if (folder.size() > 1) {
    const std::size_t cut = folder.find_last_of('\\', folder.size() - 2);
    if (cut != std::string::npos) {
      folder.resize(cut);
    }
  }
  return folder + "\\";
}

void ExpandSystemRoot(CTextString& commandLine, const char* pszSystemFolder) {
  static constexpr char kToken[] = "%SystemRoot%";
  const char* pszToken = FindText(commandLine.Text(), kToken);
  if (pszToken == nullptr) {
    return;
  }
  // The token and the character after it, normally the backslash that follows it.
  // Kept on purpose even when that character is something else: registered
  // commands write %SystemRoot%\ before a path, and the line started must be
  // the one that such a registration has always produced.
  constexpr int kRemoved = static_cast<int>(sizeof(kToken));
  const int nPos = static_cast<int>(pszToken - commandLine.Text());
  const int nRemoved = std::min(kRemoved, commandLine.Length() - nPos);
  ReplaceRange(commandLine, nPos, nRemoved, SystemRootFolder(pszSystemFolder).c_str());
}

// Splits by the desktop-entry quoting rules; false for an open quote or a
// final escaping backslash.
bool SplitQuoted(const std::string& exec, std::vector<std::string>& words) {
  std::string word;
  bool bInWord = false;
  bool bInQuotes = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    const bool bHasNext = i + 1 < exec.size();
    if (bInQuotes) {
      if (c == '"') {
        bInQuotes = false;
      } else if (c == '\\' && bHasNext && std::strchr("\"`$\\", exec[i + 1]) != nullptr) {
        word += exec[++i];
      } else {
        word += c;
      }
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (bInWord) {
        words.push_back(word);
      }
      word.clear();
      bInWord = false;
    } else if (c == '\\' && !bHasNext) {
      return false;
    } else {
      bInQuotes = c == '"';
      if (c != '"') {
        word += c == '\\' ? exec[++i] : c;
      }
      bInWord = true;
    }
  }
  if (bInWord) {
    words.push_back(word);
  }
  return !bInQuotes;
}

// Expands the field codes of one argument. bHadFile tells whether the path
// went in; bDropped whether codes alone made the argument empty.
std::string ExpandFieldCodes(const std::string& word, const std::string& path, bool& bHadFile,
                             bool& bDropped) {
  std::string expanded;
  bool bRemoved = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%' || i + 1 == word.size()) {
      expanded += word[i];
      continue;
    }
    const char code = word[++i];
    if (code == 'f' || code == 'F' || code == 'u' || code == 'U') {
      expanded += path;
      bHadFile = true;
    } else if (code == '%') {
      expanded += '%';
    } else {
      bRemoved = true;
    }
  }
  bDropped = bRemoved && expanded.empty();
  return expanded;
}

// The length of the arguments joined by single blanks.
std::size_t JoinedLength(const std::vector<std::string>& arguments) {
  std::size_t nLength = arguments.empty() ? 0 : arguments.size() - 1;
  for (const std::string& argument : arguments) {
    nLength += argument.size();
  }
  return nLength;
}

}  // namespace

bool ComposeWindowsCommandLine(const char* pszCommand, const char* pszDocumentPath,
                               const char* pszSystemFolder, CTextString& commandLine) {
  commandLine.Assign(TextOrEmpty(pszCommand));
  PutInDocument(commandLine, TextOrEmpty(pszDocumentPath));
  ExpandSystemRoot(commandLine, TextOrEmpty(pszSystemFolder));
  return commandLine.Length() < kCommandLineLimit;
}

ExecComposition ComposeDesktopArguments(const char* pszExec, const char* pszDocumentPath,
                                        std::vector<std::string>& arguments) {
  arguments.clear();
  std::vector<std::string> words;
  if (!SplitQuoted(TextOrEmpty(pszExec), words)) {
    return ExecComposition::Malformed;
  }
  const std::string path = TextOrEmpty(pszDocumentPath);
  bool bHadFile = false;
  for (const std::string& word : words) {
    bool bDropped = false;
    std::string argument = ExpandFieldCodes(word, path, bHadFile, bDropped);
    if (!bDropped) {
      arguments.push_back(std::move(argument));
    }
  }
  if (arguments.empty() || arguments.front().empty()) {
    arguments.clear();
    return ExecComposition::Malformed;
  }
  if (!bHadFile) {
    arguments.push_back(path);
  }
  return JoinedLength(arguments) < static_cast<std::size_t>(kCommandLineLimit)
             ? ExecComposition::Ready
             : ExecComposition::TooLong;
}

}  // namespace zentor
