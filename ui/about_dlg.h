// CAboutDlg: the About box, dialog template 100. Its OK button closes it.
#pragma once

#include "platform/window/afxwin.h"
#include "res/resource.h"

class CAboutDlg : public CDialogEx {
 public:
  CAboutDlg() : CDialogEx(IDD_ABOUTBOX) {}
};
