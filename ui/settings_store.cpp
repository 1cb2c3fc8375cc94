// The settings store: the path of the settings file, loading the six inputs
// into the controls when the window opens, saving them one second after the
// last edit, and the change handler that defers the save.
#include <string>

#include "batch/job_rules.h"
#include "platform/file_system.h"
#include "platform/profile.h"
#include "res/product_names.h"
#include "res/resource.h"
#include "ui/zentor_dlg.h"

namespace {

constexpr char kSection[] = "Settings";
// "SubFolders" is read with this limit, the terminating zero included.
constexpr unsigned long kSubFoldersLimit = 9;

}  // namespace

// The settings file is in the vendor's folder of the application-data folder.
// Without an application-data folder the path stays empty: the defaults apply
// and nothing is stored, without a message.
void CZentorDlg::MakeSettingsPath() {
  std::string strAppData;
  if (!zentor::GetAppDataFolder(strAppData)) return;
  CTextString folder;
  folder.JoinPath(strAppData.c_str(), ZENTOR_VENDOR_NAME);
  if (!zentor::FileExists(folder.Text()) && !zentor::CreateFolder(folder.Text())) {
    const std::string strMessage = std::string("Unable to create folder: ") + folder.Text() +
                                   "\n\nConfiguration data for this session will not be saved.";
    AfxMessageBox(strMessage.c_str(), MB_OK);
  }
  m_strIniPath.JoinPath(folder.Text(), ZENTOR_SETTINGS_FILE_NAME);
}

const char* CZentorDlg::SettingsFile() const {
  return m_strIniPath.IsEmpty() ? nullptr : m_strIniPath.Text();
}

void CZentorDlg::LoadTextSetting(const char* pszKey, const char* pszDefault, int nID) {
  char szValue[kControlTextLimit] = {};
  zentor::GetProfileText(kSection, pszKey, pszDefault, szValue, sizeof(szValue), SettingsFile());
  if (CWnd* pControl = GetDlgItem(nID)) pControl->SetWindowText(szValue);
}

// "TRUE" checks the box and "FALSE" clears it, in any case; any other value
// leaves it as it is.
void CZentorDlg::LoadSubFolders() {
  char szValue[kSubFoldersLimit] = {};
  zentor::GetProfileText(kSection, "SubFolders", "", szValue, sizeof(szValue), SettingsFile());
  if (CompareText(szValue, "TRUE", 0, 0)) {
    CheckDlgButton(IDC_SUB_FOLDERS, BST_CHECKED);
  } else if (CompareText(szValue, "FALSE", 0, 0)) {
    CheckDlgButton(IDC_SUB_FOLDERS, BST_UNCHECKED);
  }
}

int CZentorDlg::LoadSettings() {
  m_bLoadingSettings = 1;
  LoadTextSetting("Directory", "", IDC_DIRECTORY);
  LoadTextSetting("FileToCompare", "", IDC_SOURCE_FILE);
  LoadTextSetting("Filter", "*.*", IDC_FILTER);
  LoadSubFolders();
  LoadTextSetting("ComparisonWindowSize", zentor::kDefaultWindowSizeText, IDC_WINDOW_SIZE);
  LoadTextSetting("QuickFilter", zentor::kDefaultQuickFilterText, IDC_QUICK_FILTER);
  m_bLoadingSettings = 0;
  return 1;
}

// The texts are stored as typed, numbers that Run would refuse included: the
// store checks nothing, so the next start shows the user's own input again.
int CZentorDlg::SaveSettings() {
  if (m_bLoadingSettings) return 0;
  const char* pszFile = SettingsFile();
  const bool bSubFolders = IsDlgButtonChecked(IDC_SUB_FOLDERS) == BST_CHECKED;
  zentor::WriteProfileText(kSection, "Directory", ControlText(IDC_DIRECTORY).c_str(), pszFile);
  zentor::WriteProfileText(kSection, "FileToCompare", ControlText(IDC_SOURCE_FILE).c_str(),
                           pszFile);
  zentor::WriteProfileText(kSection, "Filter", ControlText(IDC_FILTER).c_str(), pszFile);
  zentor::WriteProfileText(kSection, "SubFolders", bSubFolders ? "TRUE" : "FALSE", pszFile);
  zentor::WriteProfileText(kSection, "ComparisonWindowSize", ControlText(IDC_WINDOW_SIZE).c_str(),
                           pszFile);
  zentor::WriteProfileText(kSection, "QuickFilter", ControlText(IDC_QUICK_FILTER).c_str(), pszFile);
  return 1;
}

// EN_CHANGE of the source file and the window size: the save moves to one
// second after this change.
void CZentorDlg::OnSettingsFieldChange() {
  KillTimer(TIMER_SAVE_SETTINGS);
  SetTimer(TIMER_SAVE_SETTINGS, TIMER_DELAY_MS);
}
