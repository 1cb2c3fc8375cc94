// The side panels of the main dialog: the donation address ("Copy" puts it
// on the clipboard) and the manual ("Open Manual" writes the built-in manual
// once into the settings folder and opens it with the program registered for
// ".rtf").
#include <cstdio>
#include <vector>

#include "platform/file_system.h"
#include "res/resource.h"
#include "ui/donation_address.h"
#include "ui/zentor_dlg.h"

void CZentorDlg::OnCopyAddress() {
  AfxSetClipboardText(this, DONATION_ADDRESS);
}

// Writes the bytes to a new file; true when every byte reached it. A file
// that cannot be written whole is removed again.
static bool WriteWholeFile(const char* pszPath, const std::vector<unsigned char>& bytes) {
  std::FILE* pFile = std::fopen(pszPath, "wb");
  if (pFile == nullptr) return false;
  const size_t nWritten = std::fwrite(bytes.data(), 1, bytes.size(), pFile);
  // The close flushes the last bytes: its failure is a short write as well.
  const bool bClosed = std::fclose(pFile) == 0;
  if (nWritten == bytes.size() && bClosed) return true;
  std::remove(pszPath);
  return false;
}

void CZentorDlg::OnOpenManual() {
  CTextString strFolder;
  strFolder.AssignPathPart(m_strIniPath.Text(), 1, 0, 0);
  CTextString strPath;
  strPath.JoinPath(strFolder.Text(), MANUAL_FILE_NAME);
  if (!zentor::FileExists(strPath.Text())) {
    std::vector<unsigned char> bytes;
    if (!AfxLoadResourceData(IDR_MANUAL, bytes) || bytes.empty()) return;
    if (!WriteWholeFile(strPath.Text(), bytes)) return;
  }
  if (m_pfnOpenDocument == nullptr) return;
  m_pfnOpenDocument(strPath.Text(), ".rtf",
                    [](const char* pszMessage) { AfxMessageBox(pszMessage, MB_OK); });
}
