// CAboutDlg: the About box, built from its dialog template (IDD_ABOUTBOX). Its
// OK button closes it.
#pragma once

#include "platform/window/afxwin.h"
#include "res/resource.h"

class CAboutDlg : public CDialogEx {
 public:
  CAboutDlg() : CDialogEx(IDD_ABOUTBOX) {}
};
