// Standard output as a run writes to it: each text handed on at once and
// checked. Its reader going away (a pipe into "head") stops the run quietly,
// as Ctrl-C does; any other failure goes back to the caller to be told. After
// either, nothing more is written there.
#pragma once

#include <cstdio>
#include <string>

#include "engine/request_flags.h"

namespace zentor::cli {

class CCheckedOut {
 public:
  CCheckedOut(std::FILE* pOut, CRequestFlags& flags) : m_pOut(pOut), m_flags(flags) {}

  // False, with strMessage, when the write failed for another reason than
  // the reader going away.
  bool Write(const std::string& strText, std::string& strMessage);
  // An output file on standard output lost its reader: the same as above.
  void ReaderGone();
  // Standard output's reader went away, or writing to it failed.
  bool Closed() const { return m_bClosed; }

 private:
  std::FILE* m_pOut;
  CRequestFlags& m_flags;
  bool m_bClosed = false;
};

}  // namespace zentor::cli
