// Test driver for Zentor.exe on Windows (run under Wine): starts the program,
// finds its main window, compares the real window with dialog template 102
// of the resource script (caption, styles, size, and every control's class,
// id, text, state and rectangle converted with MapDialogRect), checks the
// quick filter's list and the sorting of the file list, then closes the window with WM_CLOSE and
// waits for the program to end.
//
// Usage: zentor_window_probe Zentor.exe [ready-file go-file]
// With the two files it writes the first once the window has been checked
// and waits (up to a minute) for the second before closing, so that a
// screenshot can be taken meanwhile.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/win_types.h"
#include "res/resource.h"
#include "tests/headless_window/resource_script.h"

namespace {

int g_nFailures = 0;

// The dialog's base units, measured as the dialog manager measures them: the
// average width of the letters and the height of the template's font.
struct BaseUnits {
  int cx = 0;
  int cy = 0;
};

BaseUnits MeasureBaseUnits(const rcscript::DialogTemplate& dialog) {
  BaseUnits units;
  HDC hdc = GetDC(nullptr);
  LOGFONTA font{};
  font.lfHeight = -MulDiv(dialog.nFontSize, GetDeviceCaps(hdc, LOGPIXELSY), 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(font.lfFaceName, dialog.strFont.c_str(), LF_FACESIZE);
  HFONT hFont = CreateFontIndirectA(&font);
  HGDIOBJ hOld = SelectObject(hdc, hFont);
  TEXTMETRICA metrics{};
  GetTextMetricsA(hdc, &metrics);
  SIZE size{};
  const char* pszLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  GetTextExtentPoint32A(hdc, pszLetters, 52, &size);
  units.cx = (size.cx / 26 + 1) / 2;
  units.cy = metrics.tmHeight;
  SelectObject(hdc, hOld);
  DeleteObject(hFont);
  ReleaseDC(nullptr, hdc);
  return units;
}

// Where the dialog manager puts a template rectangle: position and size are
// converted separately.
RECT ToPixels(const BaseUnits& units, int x, int y, int cx, int cy) {
  const int nLeft = MulDiv(x, units.cx, 4);
  const int nTop = MulDiv(y, units.cy, 8);
  return RECT{nLeft, nTop, nLeft + MulDiv(cx, units.cx, 4), nTop + MulDiv(cy, units.cy, 8)};
}

void Check(bool bOk, const std::string& strWhat) {
  std::printf("%s %s\n", bOk ? "ok  " : "FAIL", strWhat.c_str());
  if (!bOk) ++g_nFailures;
}

// Texts that cross to the other process travel as wide characters.
std::string Narrow(const wchar_t* pszWide) {
  std::string strText;
  for (; *pszWide != 0; ++pszWide) strText += static_cast<char>(*pszWide & 0x7F);
  return strText;
}

std::string WindowText(HWND hWnd) {
  char szText[512] = {};
  GetWindowTextA(hWnd, szText, sizeof(szText));
  return szText;
}

std::string ClassName(HWND hWnd) {
  char szClass[64] = {};
  GetClassNameA(hWnd, szClass, sizeof(szClass));
  return szClass;
}

bool SameText(const std::string& strA, const std::string& strB) {
  return lstrcmpiA(strA.c_str(), strB.c_str()) == 0;
}

std::string RectText(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// Waits for a window with the caption, up to the time-out.
HWND WaitForWindow(const char* pszCaption, DWORD dwTimeoutMs) {
  const ULONGLONG nStart = GetTickCount64();
  for (;;) {
    HWND hWnd = FindWindowA("#32770", pszCaption);
    if (hWnd != nullptr && IsWindowVisible(hWnd)) return hWnd;
    if (GetTickCount64() - nStart > dwTimeoutMs) return nullptr;
    Sleep(50);
  }
}

void CheckControl(HWND hDlg, const BaseUnits& units, HWND hControl,
                  const rcscript::ControlTemplate& control) {
  const std::string strName =
      "control " + std::to_string(control.nId) + " '" + control.strText + "'";
  Check(SameText(ClassName(hControl), control.strClass), strName + " class " + ClassName(hControl));
  Check(static_cast<WORD>(GetDlgCtrlID(hControl)) == static_cast<WORD>(control.nId),
        strName + " id " + std::to_string(GetDlgCtrlID(hControl)));
  if (control.strClass != "Edit" && control.strClass != "ComboBox" && control.nTextOrdinal < 0) {
    Check(WindowText(hControl) == control.strText,
          strName + " text '" + WindowText(hControl) + "'");
  }
  const bool bDisabled = (control.dwStyle & WS_DISABLED) != 0;
  Check((IsWindowEnabled(hControl) != FALSE) != bDisabled, strName + " enabled state");
  const DWORD dwStyle = static_cast<DWORD>(GetWindowLongA(hControl, GWL_STYLE));
  // (WS_VSCROLL shows only while the scroll bar does.)
  const DWORD dwMask = 0xFFFFu | WS_TABSTOP;
  const DWORD dwMissing = (control.dwStyle & dwMask) & ~dwStyle;
  Check(dwMissing == 0, strName + " style bits missing: " + std::to_string(dwMissing));

  RECT expected = ToPixels(units, control.x, control.y, control.cx, control.cy);
  RECT actual;
  GetWindowRect(hControl, &actual);
  MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&actual), 2);
  if (control.strClass == "ComboBox") {
    // A drop-down combo box's height in the template is that of its open list.
    expected.bottom = actual.bottom;
  }
  Check(EqualRect(&expected, &actual) != FALSE,
        strName + " rect " + RectText(actual) + " (template " + RectText(expected) + ")");
}

void CheckDialog(HWND hDlg, const rcscript::DialogTemplate& dialog) {
  Check(WindowText(hDlg) == dialog.strCaption, "caption '" + WindowText(hDlg) + "'");
  const DWORD dwStyle = static_cast<DWORD>(GetWindowLongA(hDlg, GWL_STYLE));
  const DWORD dwWanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  Check((dwStyle & dwWanted) == dwWanted, "popup, caption, system menu, resizable frame");
  Check((dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) == 0, "no minimize or maximize box");
  const DWORD dwExStyle = static_cast<DWORD>(GetWindowLongA(hDlg, GWL_EXSTYLE));
  Check((dwExStyle & WS_EX_APPWINDOW) != 0, "listed in the taskbar (WS_EX_APPWINDOW)");

  const BaseUnits units = MeasureBaseUnits(dialog);
  std::printf("base units %d x %d\n", units.cx, units.cy);
  RECT expected = ToPixels(units, 0, 0, dialog.cx, dialog.cy);
  RECT client;
  GetClientRect(hDlg, &client);
  Check(client.right == expected.right && client.bottom == expected.bottom,
        "client area " + RectText(client) + " (template " + RectText(expected) + ")");

  std::vector<HWND> children;
  for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild != nullptr;
       hChild = GetWindow(hChild, GW_HWNDNEXT)) {
    children.push_back(hChild);
  }
  Check(children.size() == dialog.controls.size(),
        "control count " + std::to_string(children.size()));
  for (size_t i = 0; i < children.size() && i < dialog.controls.size(); ++i) {
    CheckControl(hDlg, units, children[i], dialog.controls[i]);
  }
}

void CheckQuickFilterList(HWND hDlg) {
  HWND hCombo = GetDlgItem(hDlg, IDC_QUICK_FILTER);
  std::string strItems;
  const int nCount = static_cast<int>(SendMessageW(hCombo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < nCount; ++i) {
    wchar_t szItem[32] = {};
    SendMessageW(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(szItem));
    if (i > 0) strItems += ' ';
    strItems += Narrow(szItem);
  }
  Check(strItems == "0 1 0.995 0.99 0.95", "quick filter list: " + strItems);
}

// The real list box orders names as the headless one does.
void CheckListSorting(HWND hDlg) {
  HWND hList = GetDlgItem(hDlg, IDC_FILE_LIST);
  for (const wchar_t* pszName :
       {L"beta.bin", L"Alpha.bin", L"gamma", L"ALPHA2", L"alpha.bin", L"_x"}) {
    SendMessageW(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszName));
  }
  std::string strOrder;
  const int nCount = static_cast<int>(SendMessageW(hList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < nCount; ++i) {
    wchar_t szItem[32] = {};
    SendMessageW(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(szItem));
    if (i > 0) strOrder += ' ';
    strOrder += Narrow(szItem);
  }
  Check(strOrder == "_x alpha.bin Alpha.bin ALPHA2 beta.bin gamma",
        "sorted list order: " + strOrder);
  SendMessageA(hList, LB_RESETCONTENT, 0, 0);
}

bool WaitForFile(const char* pszPath, DWORD dwTimeoutMs) {
  const ULONGLONG nStart = GetTickCount64();
  while (GetFileAttributesA(pszPath) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount64() - nStart > dwTimeoutMs) return false;
    Sleep(50);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: zentor_window_probe Zentor.exe [ready-file go-file]\n");
    return 2;
  }
  std::string strCommand = std::string("\"") + argv[1] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::printf("FAIL cannot start %s\n", argv[1]);
    return 1;
  }
  const rcscript::DialogTemplate& dialog =
      rcscript::ProgramResources().dialogs.at(IDD_ZENTOR_DIALOG);
  HWND hDlg = WaitForWindow(dialog.strCaption.c_str(), 60000);
  Check(hDlg != nullptr, "main window appears");
  if (hDlg != nullptr) {
    CheckDialog(hDlg, dialog);
    CheckQuickFilterList(hDlg);
    CheckListSorting(hDlg);
    if (argc == 4) {
      if (FILE* pReady = std::fopen(argv[2], "w")) std::fclose(pReady);
      WaitForFile(argv[3], 60000);
    }
    PostMessageA(hDlg, WM_CLOSE, 0, 0);
  }
  const bool bEnded = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
  Check(bEnded, "the program ends when its window closes");
  if (!bEnded) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("%d failure(s)\n", g_nFailures);
  return g_nFailures == 0 ? 0 : 1;
}
