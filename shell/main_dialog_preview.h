// CMainDialogPreview: the main window's template (102) with the chrome that
// start-up needs (the icon, the About item of the system menu), and none of
// the comparison logic. Zentor.exe shows it until the main dialog class is
// built on the window layer; it shows every control exactly as the template
// places it.
#pragma once

#include "platform/window/afxwin.h"

class CMainDialogPreview : public CDialogEx {
 public:
  CMainDialogPreview();
  BOOL OnInitDialog() override;

 protected:
  void OnSysCommand(UINT nID, LPARAM lParam);
  HCURSOR OnQueryDragIcon();

  HICON m_hIcon = nullptr;

  DECLARE_MESSAGE_MAP()
};
