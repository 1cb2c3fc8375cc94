// The progress line on standard error: rewritten in place (back to the start
// of the line, the new text, blanks over what is left of a longer one) and
// cleared before any other line is written there.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace zentor::cli {

class CStatusLine {
 public:
  explicit CStatusLine(std::FILE* pErr) : m_pErr(pErr) {}

  // Shows strLine in place of the line shown; an empty one clears it.
  void Show(const std::string& strLine);
  void Clear();

 private:
  std::FILE* m_pErr;
  std::string m_strShown;         // the line now on the terminal
  std::size_t m_nShownWidth = 0;  // columns written since the line was last cleared
};

}  // namespace zentor::cli
