// Inside the Win32 window layer: access to the private parts of the layer's
// classes, the window properties that tie a handle to its object, and the
// window procedure of the layer's dialogs.
#pragma once

#include "platform/window/afxwin.h"

struct AfxWindowAccess {
  static void SetPermanent(CWnd& wnd, bool bPermanent) { wnd.m_bPermanent = bPermanent; }
  static bool IsPermanent(const CWnd& wnd) { return wnd.m_bPermanent; }
  static void ReleaseWrappers(CWnd& wnd) { wnd.ReleaseWrappers(); }
  static CMenu* SystemMenu(const CWnd& wnd) {
    if (!wnd.m_pSystemMenu) wnd.m_pSystemMenu = std::make_unique<CMenu>();
    return wnd.m_pSystemMenu.get();
  }
  static void SetEnding(CDialogEx& dialog, bool bEnding) { dialog.m_bEnding = bEnding; }
  static CWnd* Parent(const CDialogEx& dialog) { return dialog.m_pParentWnd; }
};

namespace win32_window {

// Ties a window to its object and routes its messages to CWnd::WindowProc.
void Subclass(HWND hWnd, CWnd& wnd);
// True when the calling thread owns the window.
bool OnOwnerThread(HWND hWnd);

}  // namespace win32_window
