// The main window's template shown with its icon and its About item.
#include "shell/main_dialog_preview.h"

#include "res/resource.h"
#include "shell/about_dlg.h"

BEGIN_MESSAGE_MAP(CMainDialogPreview, CDialogEx)
ON_WM_SYSCOMMAND()
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CMainDialogPreview::CMainDialogPreview() : CDialogEx(IDD_ZENTOR_DIALOG) {
  // Without an application object the icon handle stays null.
  if (CWinApp* pApp = AfxGetApp()) m_hIcon = pApp->LoadIcon(IDR_MAINFRAME);
}

BOOL CMainDialogPreview::OnInitDialog() {
  CDialogEx::OnInitDialog();
  if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
    char szAbout[256] = {};
    // An empty or unavailable text adds neither the separator nor the item.
    if (AfxLoadString(IDS_ABOUTBOX, szAbout, sizeof(szAbout)) > 0) {
      pSysMenu->AppendMenu(MF_SEPARATOR);
      pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, szAbout);
    }
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  return TRUE;
}

void CMainDialogPreview::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits of a system command itself, so they are masked off before
  // comparing: 0x0012 still matches 0x0010.
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
  } else {
    // Move, size, close and the other system commands work only if passed on.
    CDialogEx::OnSysCommand(nID, lParam);
  }
}

HCURSOR CMainDialogPreview::OnQueryDragIcon() {
  return static_cast<HCURSOR>(m_hIcon);
}
