// The status line as the engine and the batch run see it: a text that can be
// read and replaced. The desktop program backs it with its status control, the
// command line with its progress output, tests with a plain string.
#pragma once

#include <string>

namespace zentor {

class CStatusLine {
 public:
  virtual ~CStatusLine() = default;
  virtual std::string GetText() = 0;
  virtual void SetText(const char* pszText) = 0;
};

}  // namespace zentor
