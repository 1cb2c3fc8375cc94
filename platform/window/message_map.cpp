// Message-map look-up, shared by every implementation of the window layer.
#include "platform/window/message_map.h"

namespace {

bool EntryMatches(const AFX_MSGMAP_ENTRY& entry, UINT nMessage, WPARAM wParam) {
  if (entry.nMessage != nMessage) return false;
  // Messages other than WM_COMMAND match on the number alone.
  if (nMessage != WM_COMMAND) return true;
  // ON_COMMAND(IDOK) stores code 0 and id 1, so wParam 0x00000001 matches, while 0x03000001
  // (EN_CHANGE from the same id) does not.
  return entry.nCode == HIWORD(wParam) && entry.nID == LOWORD(wParam);
}

}  // namespace

const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, WPARAM wParam) {
  for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    // The null thunk ends a table, whatever the entry's message number.
    for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfnThunk != nullptr; ++pEntry) {
      if (EntryMatches(*pEntry, nMessage, wParam)) return pEntry;
    }
  }
  return nullptr;
}
