// The parts of the directory search that both systems share: the first entry
// is found by Start and handed out by the first Next.
#include "platform/directory_search.h"

namespace zentor {

CDirectorySearch::~CDirectorySearch() {
  Close();
}

bool CDirectorySearch::Next(DirectoryEntry& entry) {
  if (m_bPending) {
    entry = m_entryPending;
    m_bPending = false;
    return true;
  }
  return ReadEntry(entry);
}

}  // namespace zentor
