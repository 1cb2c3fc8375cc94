// Painting over the Win32 API: paint contexts, memory contexts, bitmaps of
// the program's resources and the icon.
#include "platform/win32/window/win32_window.h"

// Contexts come in two kinds of ownership. CreateCompatibleDC marks its handle with m_bMemory, and
// DeleteDC frees only a handle so marked; CPaintDC holds one from BeginPaint and gives it back
// through EndPaint. Drawing on an object without a handle returns zero or null and draws nothing.
CDC::~CDC() {
  DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  // Frees a memory context left from an earlier call before its handle is overwritten.
  DeleteDC();
  m_hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
  m_bMemory = m_hDC != nullptr;
  return m_bMemory ? TRUE : FALSE;
}

void CDC::DeleteDC() {
  if (m_bMemory && m_hDC != nullptr) ::DeleteDC(m_hDC);
  if (m_bMemory) m_hDC = nullptr;
  m_bMemory = false;
}

HBITMAP CDC::SelectObject(HBITMAP hBitmap) {
  return m_hDC != nullptr ? static_cast<HBITMAP>(::SelectObject(m_hDC, hBitmap)) : nullptr;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
  if (m_hDC == nullptr || pSrcDC == nullptr) return FALSE;
  return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->m_hDC, xSrc, ySrc, dwRop);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
  return m_hDC != nullptr ? ::DrawIcon(m_hDC, x, y, hIcon) : FALSE;
}

CPaintDC::CPaintDC(CWnd* pWnd)
    : m_hPainted(pWnd != nullptr ? pWnd->m_hWnd : nullptr), m_pPaint(new PAINTSTRUCT{}) {
  m_hTarget = m_hPainted;
  if (m_hPainted != nullptr) m_hDC = BeginPaint(m_hPainted, static_cast<PAINTSTRUCT*>(m_pPaint));
}

CPaintDC::~CPaintDC() {
  auto* pPaint = static_cast<PAINTSTRUCT*>(m_pPaint);
  // EndPaint needs the window and the PAINTSTRUCT that BeginPaint filled, so both are kept until
  // here and the struct is freed only afterwards.
  if (m_hPainted != nullptr && m_hDC != nullptr) EndPaint(m_hPainted, pPaint);
  m_hDC = nullptr;
  delete pPaint;
}

HBITMAP AfxCreateMappedBitmap(UINT nIDBitmap) {
  return CreateMappedBitmap(GetModuleHandleA(nullptr), static_cast<INT_PTR>(nIDBitmap), 0, nullptr,
                            0);
}

void AfxDeleteBitmap(HBITMAP hBitmap) {
  if (hBitmap != nullptr) DeleteObject(hBitmap);
}

int AfxGetSystemMetrics(int nIndex) {
  return GetSystemMetrics(nIndex);
}
