// The candidate file list (the list box of names to select): rebuilt one
// second after the last change of the directory, the filter or the "Sub
// Folders" box. Unchecked, the directory is listed flat; checked, its tree is
// walked, with names relative to the directory and at most the job rules'
// limit on their number.
#include "batch/file_listing.h"
#include "batch/job_rules.h"
#include "res/resource.h"
#include "ui/zentor_dlg.h"

using zentor::AddMatchingFiles;
using zentor::CFileNameSink;
using zentor::ListMatchingFiles;

namespace {

// The list box as the listings see it.
class CListBoxSink : public CFileNameSink {
 public:
  explicit CListBoxSink(CListBox* pList) : m_pList(pList) {}

  void Clear() override {
    if (m_pList != nullptr) m_pList->ResetContent();
  }
  void Add(const char* pszName) override {
    if (m_pList != nullptr) m_pList->AddString(pszName);
  }
  long Count() override { return m_pList != nullptr ? m_pList->GetCount() : 0; }

 private:
  CListBox* m_pList;
};

}  // namespace

// EN_CHANGE of the directory and the filter, BN_CLICKED of "Sub Folders":
// both the save and the list rebuild move to one second after this change.
void CZentorDlg::OnListFieldChange() {
  KillTimer(TIMER_SAVE_SETTINGS);
  SetTimer(TIMER_SAVE_SETTINGS, TIMER_DELAY_MS);
  KillTimer(TIMER_REFRESH_LIST);
  SetTimer(TIMER_REFRESH_LIST, TIMER_DELAY_MS);
}

void CZentorDlg::RefreshFileList() {
  CListBoxSink sink(dynamic_cast<CListBox*>(GetDlgItem(IDC_FILE_LIST)));
  const std::string strDirectory = ControlText(IDC_DIRECTORY);
  const std::string strFilter = ControlText(IDC_FILTER);
  if (IsDlgButtonChecked(IDC_SUB_FOLDERS) != BST_CHECKED) {
    // The flat listing clears the list itself and leaves the status line alone.
    ListMatchingFiles(sink, strDirectory.c_str(), strFilter.c_str());
    return;
  }
  CTextString message;
  if (!AddMatchingFiles(sink, strDirectory.c_str(), strFilter.c_str(), zentor::kNameLimit,
                        message)) {
    // The limit's message, or an empty text when a folder could not be listed.
    SetDlgItemText(IDC_STATUS, message.Text());
  }
}
