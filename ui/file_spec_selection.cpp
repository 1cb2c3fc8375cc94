// Tallix::CFileSpecSelection: runs the open-file dialog over its own buffers
// and hands back the chosen path.
#include "ui/file_spec_selection.h"

#include <cstring>

namespace Tallix {

// The flags given to the base class here do not reach the dialog: SelectFile overwrites them with
// m_dwFlags before each run.
CFileSpecSelection::CFileSpecSelection()
    : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr,
                  0, TRUE) {}

CFileSpecSelection::~CFileSpecSelection() = default;

int CFileSpecSelection::SelectFile() {
  // The terminator's index is kept inside m_szFilter: a negative length gives 0, and 600 gives
  // 511, the last byte.
  const int nFilterEnd = m_nFilterLength < 0 ? 0 : std::min<int>(m_nFilterLength, kFilterSize - 1);
  m_szFilter[nFilterEnd] = '\0';
  std::memset(m_szCustomFilter, 0, sizeof(m_szCustomFilter));

  // The structure points into this object's own buffers and strings, so they must stay in place
  // until DoModal returns.
  m_ofn.lStructSize = sizeof(OPENFILENAMEA);
  m_ofn.hwndOwner = nullptr;
  m_ofn.hInstance = nullptr;
  m_ofn.lpstrFilter = m_szFilter;
  m_ofn.lpstrCustomFilter = m_szCustomFilter;
  m_ofn.nMaxCustFilter = kCustomFilterSize;
  m_ofn.nFilterIndex = 0;
  m_ofn.lpstrFile = m_szFile;
  m_ofn.nMaxFile = kFileSize;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = kFileTitleSize;
  m_ofn.lpstrInitialDir = m_szInitialDir;
  m_ofn.lpstrTitle = m_strTitle.Text();
  m_ofn.Flags = m_dwFlags;
  m_ofn.lpstrDefExt = m_strDefExt.Text();
  // A cancel leaves m_dwState, m_nFilterIndex and m_nFileOffset as the previous run set them.
  if (DoModal() != IDOK) return 0;

  m_dwState |= 1;
  m_nFileOffset = m_ofn.nFileOffset;
  m_nFilterIndex = m_ofn.nFilterIndex;
  // A zero just before the name means that folder and name are already apart. Testing for offset 0
  // first keeps the index from going below the buffer.
  if (m_nFileOffset == 0 || m_szFile[m_nFileOffset - 1] != '\0') {
    m_nFileOffset = SplitChosenFile(m_szFile, m_nFileOffset);
  }
  return 1;
}

int CFileSpecSelection::GetSelection(CTextString& strPath) {
  // Offset 0: the buffer holds the whole path.
  if ((m_dwState & 1) == 0 || m_nFileOffset == 0 || m_nFileOffset >= kFileSize) {
    strPath.Assign(m_szFile);
    return 1;
  }
  // The buffer reads as the folder alone because of the zero before the name, which starts at
  // m_nFileOffset.
  strPath.JoinPath(m_szFile, m_szFile + m_nFileOffset);
  return 1;
}

DWORD SplitChosenFile(char* pszFile, DWORD nOffset, zentor::PathForm form) {
  char* pszLast = std::strrchr(pszFile, zentor::PathSeparator(form));
  if (pszLast == nullptr) return nOffset;
  // Cutting there would lose the root folder: the buffer stays whole.
  if (pszLast == pszFile) return 0;
  *pszLast = '\0';
  // With a backslash as separator, "C:\data\a.txt" is cut at index 7 and 8 is returned, where
  // "a.txt" starts.
  return static_cast<DWORD>(pszLast + 1 - pszFile);
}

void FilePickerStart(const char* pszCurrent, CTextString& strFolder, CTextString& strPattern,
                     zentor::PathForm form) {
  strFolder.Assign(nullptr);
  strPattern.Assign(nullptr);
  strFolder.AssignPathPart(pszCurrent, 1, 0, 0, form);
  // No extension leaves the pattern empty: "*" alone.
  strPattern.AssignPathPart(pszCurrent, 0, 0, 1, form);
  // The star goes in front of the extension, so ".dat" becomes "*.dat".
  strPattern.Insert(0, "*", 0);
}

}  // namespace Tallix
