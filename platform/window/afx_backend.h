// What each implementation of the window layer (Win32, headless) provides to
// the code that both share. Not for the application's own code.
#pragma once

#include <string>
#include <vector>

#include "platform/window/win_types.h"

// One item of a dialog's initial data: a message with a text for a control
// (CB_ADDSTRING or LB_ADDSTRING and the string to add).
struct AfxInitItem {
  int nControlId;
  UINT nMessage;
  std::string strText;
};

// The handle of a dialog's control with the given id, or null.
HWND AfxBackendGetDlgItem(HWND hDlg, int nID);
// The window class of a window ("Edit", "Button", "ListBox", ...).
std::string AfxBackendClassName(HWND hWnd);
// The initial control data of a dialog template; empty when it has none.
std::vector<AfxInitItem> AfxBackendDialogInitData(UINT nIDTemplate);
