// CZentorApp: the application object of Zentor.exe. Its InitInstance runs the
// main dialog modally and returns FALSE, so the program ends with the dialog.
#pragma once

#include "platform/window/afxwin.h"

class CZentorApp : public CWinApp {
 public:
  CZentorApp();
  BOOL InitInstance() override;
};
