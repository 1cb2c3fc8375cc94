// Writing to standard output, checked.
#include "cli/checked_out.h"

#include "cli/run_steps.h"

namespace zentor::cli {

bool CCheckedOut::Write(const std::string& strText, std::string& strMessage) {
  // Text after the end is dropped and reported as success, so a failure is told only once.
  if (m_bClosed) return true;
  const OutWrite written = WriteStandardOutput(m_pOut, strText, strMessage);
  if (written == OutWrite::kWritten) return true;
  if (written == OutWrite::kReaderGone) {
    ReaderGone();
    return true;
  }
  // Unlike a lost reader, this does not request a stop; the caller decides.
  m_bClosed = true;
  return false;
}

void CCheckedOut::ReaderGone() {
  m_bClosed = true;
  m_flags.RequestStop();
}

}  // namespace zentor::cli
