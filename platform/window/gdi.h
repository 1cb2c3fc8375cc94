// Drawing in a window's paint handler: CPaintDC begins and ends painting on a
// window, CDC holds a device context (a memory one made compatible with
// another, into which a bitmap is selected and copied out with BitBlt), and
// the program's bitmaps are loaded with the system's button colours.
#pragma once

#include "platform/window/wnd.h"

class CDC {
 public:
  CDC() = default;
  // Releases a memory context made by CreateCompatibleDC.
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // A memory context compatible with the other one; FALSE when none is made.
  BOOL CreateCompatibleDC(CDC* pDC);
  void DeleteDC();
  // Selects a bitmap into a memory context; returns the one it replaces.
  HBITMAP SelectObject(HBITMAP hBitmap);
  // Copies a block of pixels from another context into this one.
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
  BOOL DrawIcon(int x, int y, HICON hIcon);

  HDC m_hDC = nullptr;
  HWND m_hTarget = nullptr;  // the window painted on (null: a memory context)

 private:
  bool m_bMemory = false;
};

class CPaintDC : public CDC {
 public:
  // Begins painting on the window; the destructor ends it.
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

 private:
  HWND m_hPainted;
  void* m_pPaint;  // the platform's paint record
};

// Loads a bitmap of the program's resources with the system's default colour
// mapping for button bitmaps (black to the button-text colour, white to the
// button highlight); null when it is missing.
HBITMAP AfxCreateMappedBitmap(UINT nIDBitmap);
void AfxDeleteBitmap(HBITMAP hBitmap);
// The system metric (SM_CXICON, SM_CYICON, ...).
int AfxGetSystemMetrics(int nIndex);
