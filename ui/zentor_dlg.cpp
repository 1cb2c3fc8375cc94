// The main dialog's construction, OnInitDialog, the system menu, OnDestroy,
// the timers and the message map.
#include "ui/zentor_dlg.h"

#include <utility>

#include "res/resource.h"
#include "ui/about_dlg.h"
#include "ui/donation_address.h"

// The quick filter's combo box and the candidate list have no handler on
// purpose: choosing a quick filter schedules no save (the next save from any
// cause stores it, at the latest when the window closes), and selecting files
// schedules nothing.
BEGIN_MESSAGE_MAP(CZentorDlg, CDialogEx)
ON_WM_SYSCOMMAND()
ON_WM_QUERYDRAGICON()
ON_EN_CHANGE(IDC_SOURCE_FILE, &CZentorDlg::OnSettingsFieldChange)
ON_EN_CHANGE(IDC_DIRECTORY, &CZentorDlg::OnListFieldChange)
ON_EN_CHANGE(IDC_FILTER, &CZentorDlg::OnListFieldChange)
ON_WM_TIMER()
ON_EN_CHANGE(IDC_WINDOW_SIZE, &CZentorDlg::OnSettingsFieldChange)
ON_BN_CLICKED(IDC_RUN, &CZentorDlg::OnRun)
ON_BN_CLICKED(IDC_STOP, &CZentorDlg::OnStop)
ON_BN_CLICKED(IDC_SKIP, &CZentorDlg::OnSkip)
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_SUB_FOLDERS, &CZentorDlg::OnListFieldChange)
ON_BN_CLICKED(IDC_BROWSE_SOURCE, &CZentorDlg::OnBrowseSourceFile)
ON_BN_CLICKED(IDC_BROWSE_DIRECTORY, &CZentorDlg::OnBrowseDirectory)
ON_WM_PAINT()
ON_WM_SIZING()
ON_WM_SIZE()
ON_BN_CLICKED(IDC_COPY_ADDRESS, &CZentorDlg::OnCopyAddress)
ON_BN_CLICKED(IDC_OPEN_MANUAL, &CZentorDlg::OnOpenManual)
END_MESSAGE_MAP()

CZentorDlg::CZentorDlg() : CZentorDlg(CSettingsStore()) {
  std::string strProblem;
  m_settings = CSettingsStore::AtUsualPlace(strProblem);
  if (!strProblem.empty()) AfxMessageBox(strProblem.c_str(), MB_OK);
}

CZentorDlg::CZentorDlg(CSettingsStore settings)
    : CDialogEx(IDD_ZENTOR_DIALOG), m_settings(std::move(settings)) {
  if (CWinApp* pApp = AfxGetApp()) m_hIcon = pApp->LoadIcon(IDR_MAINFRAME);
}

// A worker still running when the dialog object goes (its window is gone) is
// stopped and waited for; its calls on the window return at once.
CZentorDlg::~CZentorDlg() {
  m_run.StopWithoutWindow();
}

BOOL CZentorDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
    char szAbout[256] = {};
    if (AfxLoadString(IDS_ABOUTBOX, szAbout, sizeof(szAbout)) > 0) {
      pSysMenu->AppendMenu(MF_SEPARATOR);
      pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, szAbout);
    }
  }
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  SetDlgItemText(IDC_DONATION_ADDRESS, DONATION_ADDRESS);
  // Setting the texts raises their change notifications: one second from now
  // the list is built and the loaded settings are written back.
  LoadSettings();
  return TRUE;
}

// The system keeps the low four bits of a system command for its own use, so
// only the others name the command.
void CZentorDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
  } else {
    CDialogEx::OnSysCommand(nID, lParam);
  }
}

HCURSOR CZentorDlg::OnQueryDragIcon() {
  return static_cast<HCURSOR>(m_hIcon);
}

void CZentorDlg::OnDestroy() {
  CDialogEx::OnDestroy();
  // Closing waits for a run already; this covers a window destroyed otherwise.
  m_run.EndBeforeClosing();
  // The controls still exist: the values on screen are stored.
  SaveSettings();
}

void CZentorDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == TIMER_SAVE_SETTINGS) {
    KillTimer(TIMER_SAVE_SETTINGS);
    SaveSettings();
  } else if (nIDEvent == TIMER_REFRESH_LIST) {
    KillTimer(TIMER_REFRESH_LIST);
    RefreshFileList();
  }
  CDialogEx::OnTimer(nIDEvent);
}

std::string CZentorDlg::ControlText(int nID) const {
  char szText[kControlTextLimit] = {};
  GetDlgItemText(nID, szText, kControlTextLimit);
  return szText;
}
