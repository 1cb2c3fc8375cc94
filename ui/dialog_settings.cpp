// The main dialog and its settings store: the six inputs shown in the
// controls when the window opens, read from them for a save one second after
// the last edit, and the change handler that defers the save.
#include "res/resource.h"
#include "ui/zentor_dlg.h"

void CZentorDlg::ShowSettings(const WindowSettings& settings) {
  const auto Show = [this](int nID, const std::string& strText) {
    if (CWnd* pControl = GetDlgItem(nID)) pControl->SetWindowText(strText.c_str());
  };
  Show(IDC_DIRECTORY, settings.strDirectory);
  Show(IDC_SOURCE_FILE, settings.strSourceFile);
  Show(IDC_FILTER, settings.strFilter);
  if (settings.bSubFolders.has_value()) {
    CheckDlgButton(IDC_SUB_FOLDERS, *settings.bSubFolders ? BST_CHECKED : BST_UNCHECKED);
  }
  Show(IDC_WINDOW_SIZE, settings.strWindowSize);
  Show(IDC_QUICK_FILTER, settings.strQuickFilter);
}

void CZentorDlg::LoadSettings() {
  m_settings.Load([this](const WindowSettings& settings) { ShowSettings(settings); });
}

void CZentorDlg::SaveSettings() {
  WindowSettings settings;
  settings.strDirectory = ControlText(IDC_DIRECTORY);
  settings.strSourceFile = ControlText(IDC_SOURCE_FILE);
  settings.strFilter = ControlText(IDC_FILTER);
  settings.bSubFolders = IsDlgButtonChecked(IDC_SUB_FOLDERS) == BST_CHECKED;
  settings.strWindowSize = ControlText(IDC_WINDOW_SIZE);
  settings.strQuickFilter = ControlText(IDC_QUICK_FILTER);
  m_settings.Save(settings);
}

// EN_CHANGE of the source file and the window size: the save moves to one
// second after this change.
void CZentorDlg::OnSettingsFieldChange() {
  KillTimer(TIMER_SAVE_SETTINGS);
  SetTimer(TIMER_SAVE_SETTINGS, TIMER_DELAY_MS);
}
