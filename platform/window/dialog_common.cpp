// The parts of CDialogEx that do not depend on the platform: its message map
// (IDOK and IDCANCEL), the default OnInitDialog, OnOK and OnCancel, and the
// filling of controls from the template's initial data.
#include "platform/window/afx_backend.h"
#include "platform/window/dialog.h"

BEGIN_MESSAGE_MAP(CDialogEx, CWnd)
ON_COMMAND(IDOK, &CDialogEx::OnOK)
ON_COMMAND(IDCANCEL, &CDialogEx::OnCancel)
END_MESSAGE_MAP()

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialogEx::~CDialogEx() = default;

BOOL CDialogEx::OnInitDialog() {
  ApplyInitialData();
  return TRUE;
}

void CDialogEx::OnOK() {
  EndDialog(IDOK);
}
void CDialogEx::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialogEx::ApplyInitialData() {
  for (const AfxInitItem& item : AfxBackendDialogInitData(m_nIDTemplate)) {
    SendDlgItemMessage(item.nControlId, item.nMessage, 0,
                       reinterpret_cast<LPARAM>(item.strText.c_str()));
  }
}
