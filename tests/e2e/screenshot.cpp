// Screenshots taken by the wrapper script on the driver's request.
#include "tests/e2e/screenshot.h"

#include <windows.h>

#include "tests/e2e/test_files.h"
#include "tests/e2e/wait_until.h"

bool TakeScreenshot(const std::string& strHandshakeFolder, const std::string& strName) {
  if (strHandshakeFolder.empty()) return false;
  const std::string strBase = strHandshakeFolder + "\\" + strName;
  // Must come before the request is written: an answer left from an earlier picture of the same
  // name would end the wait at once.
  DeleteFileA((strBase + ".done").c_str());
  if (!WriteWholeFile(strBase + ".want", strName)) return false;
  return WaitUntil([&] { return FileExists(strBase + ".done"); }, 30000, 50);
}

std::string ScreenshotCodes(const std::string& strHandshakeFolder, const std::string& strName) {
  std::string strCodes;
  // Call this after TakeScreenshot has succeeded. An unreadable file gives the same empty result
  // as a picture without codes.
  if (!ReadWholeFile(strHandshakeFolder + "\\" + strName + ".qr", strCodes)) return std::string();
  return strCodes;
}

std::vector<unsigned int> ScreenPixels(const RECT& rect) {
  const int nWidth = rect.right - rect.left;
  const int nHeight = rect.bottom - rect.top;
  std::vector<unsigned int> pixels;
  if (nWidth <= 0 || nHeight <= 0) return pixels;
  HDC hScreen = GetDC(nullptr);
  HDC hMemory = CreateCompatibleDC(hScreen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = nWidth;
  info.bmiHeader.biHeight = -nHeight;  // top-down
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows need no padding, so 100 x 50 pixels can be copied below as one run
  // of 5000 values.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  HBITMAP hBitmap = CreateDIBSection(hScreen, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (hBitmap != nullptr && pBits != nullptr) {
    HGDIOBJ hPrevious = SelectObject(hMemory, hBitmap);
    if (BitBlt(hMemory, 0, 0, nWidth, nHeight, hScreen, rect.left, rect.top, SRCCOPY)) {
      // GDI may still hold drawing calls back; they must be finished before the bitmap's memory is
      // read directly.
      GdiFlush();
      const auto* pPixels = static_cast<const unsigned int*>(pBits);
      pixels.assign(pPixels, pPixels + static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));
      // The top byte carries no colour and its value is not defined, so it is cleared to keep
      // comparisons reliable.
      for (unsigned int& nPixel : pixels) nPixel &= 0x00FFFFFFu;
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(hMemory, hPrevious);
    DeleteObject(hBitmap);
  }
  DeleteDC(hMemory);
  ReleaseDC(nullptr, hScreen);
  return pixels;
}
