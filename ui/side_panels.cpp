// The side panels of the main dialog: the donation address ("Copy" puts it
// on the clipboard) and the manual ("Open Manual" writes the built-in manual
// once into the settings folder and opens it with the program registered for
// ".rtf").
#include <vector>

#include "batch/write_once.h"
#include "platform/file_system.h"
#include "res/product_names.h"
#include "res/resource.h"
#include "ui/donation_address.h"
#include "ui/zentor_dlg.h"

void CZentorDlg::OnCopyAddress() {
  AfxSetClipboardText(this, DONATION_ADDRESS);
}

void CZentorDlg::OnOpenManual() {
  CTextString strPath;
  strPath.JoinPath(m_settings.Folder().c_str(), ZENTOR_MANUAL_FILE_NAME);
  if (!zentor::FileExists(strPath.Text())) {
    std::vector<unsigned char> bytes;
    if (!AfxLoadResourceData(IDR_MANUAL, bytes) || bytes.empty()) return;
    if (zentor::WriteFileOnce(strPath.Text(), bytes.data(), bytes.size()) ==
        zentor::WriteOnceResult::kFailed) {
      return;
    }
  }
  if (m_pfnOpenDocument == nullptr) return;
  m_pfnOpenDocument(strPath.Text(), ".rtf",
                    [](const char* pszMessage) { AfxMessageBox(pszMessage, MB_OK); });
}
