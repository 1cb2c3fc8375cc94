// Turning the help text into man macros, line by line.
#include "cli/man_page.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace zentor::cli {

namespace {

// The text as roff prints it: backslashes and minus signs escaped, and a dot
// or quote at the start of a line kept from being read as a request.
std::string RoffText(const std::string& strText) {
  std::string strRoff;
  for (const char c : strText) {
    if (c == '\\') {
      strRoff += "\\e";
    } else if (c == '-') {
      strRoff += "\\-";
    } else {
      strRoff += c;
    }
  }
  if (!strRoff.empty() && (strRoff[0] == '.' || strRoff[0] == '\'')) strRoff.insert(0, "\\&");
  return strRoff;
}

std::size_t Indent(const std::string& strLine) {
  const std::size_t nFirst = strLine.find_first_not_of(' ');
  return nFirst == std::string::npos ? strLine.size() : nFirst;
}

// "Options:" and "Exit status:" (a capital word, perhaps a second one, and a
// colon that ends the line) or "Output: text" (one capital word): gives the
// heading and the text after it.
bool SplitHeading(const std::string& strLine, std::string& strHeading, std::string& strRest) {
  const std::size_t nColon = strLine.find(':');
  if (nColon == std::string::npos || nColon == 0 ||
      !std::isupper(static_cast<unsigned char>(strLine[0]))) {
    return false;
  }
  if (nColon + 1 < strLine.size() && strLine[nColon + 1] != ' ') return false;
  int nBlanks = 0;
  for (std::size_t i = 0; i < nColon; ++i) {
    const char c = strLine[i];
    if (c == ' ') {
      ++nBlanks;
    } else if (!std::isalpha(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  if (nBlanks > 1 || (nBlanks == 1 && nColon + 1 < strLine.size())) return false;
  strHeading.clear();
  for (std::size_t i = 0; i < nColon; ++i) {
    strHeading += static_cast<char>(std::toupper(static_cast<unsigned char>(strLine[i])));
  }
  strRest = nColon + 2 <= strLine.size() ? strLine.substr(nColon + 2) : "";
  return true;
}

// In the options' section, an entry begins with its forms, indented a
// little ("  -w, ..." or "      --no-report" for a long option without a
// short form) and two blanks or a line end before its description; the lines
// of the description are indented further.
bool IsOptionLine(const std::string& strLine) {
  const std::size_t nIndent = Indent(strLine);
  return nIndent >= 2 && nIndent <= 6 && nIndent < strLine.size() && strLine[nIndent] == '-';
}

class CManWriter {
 public:
  explicit CManWriter(std::string& strPage) : m_strPage(strPage) {}

  void Line(const std::string& strLine) {
    if (strLine.empty()) {
      EndBlock();
      m_bOption = false;
      m_bParagraphStart = true;
      return;
    }
    std::string strHeading, strRest;
    if (Indent(strLine) == 0 && m_bParagraphStart && SplitHeading(strLine, strHeading, strRest)) {
      Section(strHeading);
      if (!strRest.empty()) Text(strRest);
    } else if (m_strSection == "OPTIONS" && IsOptionLine(strLine)) {
      Option(strLine);
    } else if (m_bOption && Indent(strLine) > 2) {
      Text(strLine.substr(Indent(strLine)));
    } else if (Indent(strLine) > 0) {
      Kept(strLine);
    } else {
      EndBlock();
      m_bOption = false;
      if (m_bParagraphStart && m_bTextBefore) m_strPage += ".PP\n";
      Text(strLine);
    }
    m_bParagraphStart = false;
  }

  void Section(const std::string& strName) {
    EndBlock();
    m_bOption = false;
    m_bTextBefore = false;
    m_strSection = strName;
    m_strPage += ".SH " + strName + "\n";
  }

  void Text(const std::string& strText) {
    m_strPage += RoffText(strText) + "\n";
    m_bTextBefore = true;
  }

  void EndBlock() {
    if (!m_bBlock) return;
    m_strPage += ".fi\n.RE\n";
    m_bBlock = false;
  }

 private:
  // "  -w, --window BYTES  the ...": the option's forms in bold, its
  // description as the paragraph's text.
  void Option(const std::string& strLine) {
    EndBlock();
    const std::size_t nStart = Indent(strLine);
    const std::size_t nGap = strLine.find("  ", nStart);
    const std::string strForms =
        strLine.substr(nStart, nGap == std::string::npos ? nGap : nGap - nStart);
    m_strPage += ".TP\n\\fB" + RoffText(strForms) + "\\fR\n";
    m_bOption = true;
    m_bTextBefore = true;
    if (nGap != std::string::npos) {
      const std::size_t nText = strLine.find_first_not_of(' ', nGap);
      if (nText != std::string::npos) Text(strLine.substr(nText));
    }
  }

  // An indented line of a table or an example, kept as it is.
  void Kept(const std::string& strLine) {
    if (!m_bBlock) {
      m_strPage += ".RS 2\n.nf\n";
      m_bBlock = true;
    }
    m_strPage += RoffText(strLine.substr(2)) + "\n";
    m_bTextBefore = true;
  }

  std::string& m_strPage;
  std::string m_strSection;
  bool m_bBlock = false;
  bool m_bOption = false;
  bool m_bParagraphStart = true;
  bool m_bTextBefore = false;
};

}  // namespace

std::string ManPage(const char* pszHelp, const char* pszVersion) {
  std::vector<std::string> lines;
  std::istringstream help(pszHelp);
  for (std::string strLine; std::getline(help, strLine);) lines.push_back(strLine);

  std::size_t i = 0;
  std::vector<std::string> synopsis;
  for (; i < lines.size(); ++i) {
    const std::string& strLine = lines[i];
    if (strLine.rfind("Usage: ", 0) == 0) {
      synopsis.push_back(strLine.substr(7));
    } else if (strLine.rfind("  or:  ", 0) == 0) {
      synopsis.push_back(strLine.substr(7));
    } else {
      break;
    }
  }
  std::string strSummary;
  for (std::size_t k = i; k < lines.size() && !lines[k].empty(); ++k) {
    strSummary += (strSummary.empty() ? "" : " ") + lines[k];
  }
  std::string strName = strSummary.substr(0, strSummary.find(". "));
  if (!strName.empty() && strName.back() == '.') strName.pop_back();
  if (!strName.empty())
    strName[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(strName[0])));

  const std::string strVersion = pszVersion;
  const std::string strProgram = strVersion.substr(0, strVersion.find(' '));
  std::string strTitle = strProgram;
  for (char& c : strTitle) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string strPage =
      ".TH " + strTitle + " 1 \"\" \"" + RoffText(strVersion) + "\" \"User Commands\"\n";
  strPage += ".SH NAME\n" + strProgram + " \\- " + RoffText(strName) + "\n";
  strPage += ".SH SYNOPSIS\n.nf\n";
  for (const std::string& strLine : synopsis) strPage += RoffText(strLine) + "\n";
  strPage += ".fi\n";
  CManWriter writer(strPage);
  writer.Section("DESCRIPTION");
  for (; i < lines.size(); ++i) writer.Line(lines[i]);
  writer.EndBlock();
  return strPage;
}

}  // namespace zentor::cli
