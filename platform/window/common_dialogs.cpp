// The parts of the open-file dialog that do not depend on the platform.
#include "platform/window/common_dialogs.h"

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize, BOOL bVistaStyle)
    : m_bOpenFileDialog(bOpenFileDialog), m_pParentWnd(pParentWnd), m_bVistaStyle(bVistaStyle) {
  m_ofn.lStructSize = dwSize != 0 ? dwSize : static_cast<DWORD>(sizeof(OPENFILENAMEA));
  m_ofn.lpstrDefExt = lpszDefExt;
  m_ofn.lpstrFilter = lpszFilter;
  m_ofn.Flags = dwFlags | OFN_EXPLORER;
}

CFileDialog::~CFileDialog() = default;
