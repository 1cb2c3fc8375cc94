// Tallix::CFileSpecSelection: the open-file dialog with buffers and settings
// of its own, copied into the dialog's structure each time it runs. After an
// accepted choice its file buffer holds the folder, a zero and the name, and
// GetSelection joins the two into the chosen path.
#pragma once

#include <cstdint>

#include "platform/window/afxwin.h"
#include "support/text_string.h"

namespace Tallix {

class CFileSpecSelection : public CFileDialog {
 public:
  static constexpr int kFilterSize = 512;
  static constexpr int kFileSize = 65535;
  static constexpr int kFileTitleSize = 32;
  static constexpr int kInitialDirSize = 2048;
  static constexpr int kCustomFilterSize = 64;
  // Explorer-style, long names, the path must exist, asks before creating a
  // file, with the hook of the modern dialog.
  static constexpr DWORD kDefaultFlags =
      OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_CREATEPROMPT | OFN_EXPLORER | OFN_LONGNAMES;

  CFileSpecSelection();
  ~CFileSpecSelection() override;

  // Runs the dialog; 1 when the user accepted a file, 0 otherwise.
  int SelectFile();
  // The accepted file's full path; returns 1.
  int GetSelection(CTextString& strPath);

  char m_szFilter[kFilterSize] = {};
  std::int16_t m_nFilterLength = 0;
  char m_szFile[kFileSize] = {};
  char m_szFileTitle[kFileTitleSize] = {};
  char m_szInitialDir[kInitialDirSize] = {};
  char m_szCustomFilter[kCustomFilterSize] = {};
  DWORD m_dwFlags = kDefaultFlags;
  CTextString m_strTitle;
  CTextString m_strDefExt;
  DWORD m_dwState = 1;  // bit 0: the directory part of m_szFile is set apart
  DWORD m_nFilterIndex = 0;
  DWORD m_nFileOffset = 0;
};

// After an accepted single choice: cuts the buffer at the path's last folder
// separator (the buffer then holds the folder, a zero and the name) and
// returns the name's offset. A path without a separator gives nOffset back;
// one whose only separator is its first character (a file in the root) stays
// whole, and 0 says so.
DWORD SplitChosenFile(char* pszFile, DWORD nOffset,
                      zentor::PathForm form = zentor::kNativePathForm);

// Where the file picker starts for the current path: its folder with the
// closing separator (empty without one) and the file name pattern, "*"
// followed by the path's extension ("*" alone without one).
void FilePickerStart(const char* pszCurrent, CTextString& strFolder, CTextString& strPattern,
                     zentor::PathForm form = zentor::kNativePathForm);

}  // namespace Tallix
