// The two "..." buttons of the main dialog: the file picker for the source
// file's edit field and the folder browser for the directory's. Each starts
// from its edit's text and writes an accepted choice back into it,
// which raises the edit's change notification as typing would.
#include <algorithm>
#include <cstring>
#include <memory>

#include "res/resource.h"
#include "ui/file_spec_selection.h"
#include "ui/folder_browser.h"
#include "ui/zentor_dlg.h"

namespace {

// Copies at most nMax characters of the text into a buffer of more than nMax
// bytes that is zero beyond them.
void CopyAtMost(char* pszBuffer, const CTextString& strText, int nMax) {
  const size_t nCount = std::min(static_cast<size_t>(strText.Length()), static_cast<size_t>(nMax));
  std::memcpy(pszBuffer, strText.Text(), nCount);
  pszBuffer[nCount] = '\0';
}

}  // namespace

void CZentorDlg::OnBrowseSourceFile() {
  const std::string strCurrent = ControlText(IDC_SOURCE_FILE);
  CTextString strFolder;
  CTextString strPattern;
  Tallix::FilePickerStart(strCurrent.c_str(), strFolder, strPattern);

  // The selection holds 64 KiB of buffers: it lives on the heap.
  auto pSelection = std::make_unique<Tallix::CFileSpecSelection>();
  pSelection->m_strTitle.Assign("Select file to compare to all others.");
  pSelection->m_dwFlags &= ~static_cast<DWORD>(OFN_CREATEPROMPT | OFN_OVERWRITEPROMPT);
  pSelection->m_dwFlags |= OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  std::memset(pSelection->m_szFile, 0, sizeof(pSelection->m_szFile));
  CopyAtMost(pSelection->m_szFile, strPattern, Tallix::CFileSpecSelection::kFileSize - 2);
  // A longer folder is not given: the dialog opens in its default folder.
  if (strFolder.Length() < Tallix::CFileSpecSelection::kInitialDirSize) {
    CopyAtMost(pSelection->m_szInitialDir, strFolder,
               Tallix::CFileSpecSelection::kInitialDirSize - 1);
  }
  if (pSelection->SelectFile() != 1) return;
  CTextString strChosen;
  pSelection->GetSelection(strChosen);
  SetDlgItemText(IDC_SOURCE_FILE, strChosen.Text());
}

void CZentorDlg::OnBrowseDirectory() {
  CTextString strDirectory(ControlText(IDC_DIRECTORY).c_str());
  if (Tallix::BrowseForDirectory(strDirectory) == 1) {
    SetDlgItemText(IDC_DIRECTORY, strDirectory.Text());
  }
}
