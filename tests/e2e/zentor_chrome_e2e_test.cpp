// End-to-end test of the parts of Zentor.exe's window around the comparison:
// the About box from the system menu, the donation address on the clipboard,
// the donation picture on the screen (its pixels and its QR code), the
// manual written and handed to the program registered for ".rtf", the
// controls that stretch with the window, and the two pickers, driven as a
// user drives them.
#include <gtest/gtest.h>
#include <windows.h>
// The tree view of the folder browser; needs the declarations above.
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/e2e_options.h"
#include "tests/e2e/screenshot.h"
#include "tests/e2e/test_files.h"
#include "tests/e2e/wait_until.h"
#include "ui/donation_address.h"

namespace {

// A wait ends as soon as its condition holds, so this length costs time only when a dialog fails
// to come or go.
constexpr DWORD kDialogTimeoutMs = 30000;
// The file name field of the explorer-style open-file dialog.
constexpr int kFileNameField = 0x047C;

RECT ScreenRect(HWND hWnd) {
  RECT rect{};
  GetWindowRect(hWnd, &rect);
  return rect;
}

RECT ClientScreenRect(HWND hWnd) {
  RECT rect{};
  GetClientRect(hWnd, &rect);
  // A null target window means screen coordinates; the RECT is passed as two points, its top-left
  // and bottom-right corners. The result leaves out the borders that ScreenRect includes.
  MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& rect) {
  return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
         std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

std::string ClipboardText() {
  std::string strText;
  // Another process may hold the clipboard for a moment. The marker text compares unequal to any
  // expected address, so a polling caller tries again, and a failure message shows the cause.
  if (!OpenClipboard(nullptr)) return "<clipboard busy>";
  if (HANDLE hData = GetClipboardData(CF_TEXT)) {
    if (const char* pszText = static_cast<const char*>(GlobalLock(hData))) {
      strText = pszText;
      GlobalUnlock(hData);
    }
  }
  CloseClipboard();
  return strText;
}

bool PutOnClipboard(const std::string& strText) {
  HGLOBAL hMemory = GlobalAlloc(GMEM_MOVEABLE, strText.size() + 1);
  if (hMemory == nullptr) return false;
  memcpy(GlobalLock(hMemory), strText.c_str(), strText.size() + 1);
  GlobalUnlock(hMemory);
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  // Once this succeeds the system owns the memory block, so it must not be freed here.
  const bool bSet = SetClipboardData(CF_TEXT, hMemory) != nullptr;
  CloseClipboard();
  return bSet;
}

// The donation picture as the program carries it: 1 bit per pixel, rows
// bottom-up; true for the pixels of palette entry 0 (black).
struct Picture {
  int nWidth = 0;
  int nHeight = 0;
  // The rows follow each other without padding: pixel (x, y) is at y * nWidth + x.
  std::vector<bool> black;  // top row first
};

// Maps the program as data, without running any of its code, and unpacks the bitmap into one flag
// per pixel. The flags are appended, so the caller must pass a fresh Picture.
bool LoadProgramPicture(Picture& picture) {
  HMODULE hProgram =
      LoadLibraryExA(Options().strProgram.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (hProgram == nullptr) return false;
  // Type 2 is RT_BITMAP. Such a resource has no file header; its data begins with the
  // BITMAPINFOHEADER.
  HRSRC hInfo = FindResourceA(hProgram, MAKEINTRESOURCEA(IDB_DONATION), MAKEINTRESOURCEA(2));
  HGLOBAL hData = hInfo != nullptr ? LoadResource(hProgram, hInfo) : nullptr;
  const auto* pHeader =
      hData != nullptr ? static_cast<const BITMAPINFOHEADER*>(LockResource(hData)) : nullptr;
  // A positive height means that the rows are stored bottom-up, which the row arithmetic below
  // relies on.
  bool bRead = pHeader != nullptr && pHeader->biBitCount == 1 && pHeader->biHeight > 0;
  if (bRead) {
    picture.nWidth = pHeader->biWidth;
    picture.nHeight = pHeader->biHeight;
    // The pixel bits follow the header and a colour table of two entries of 4 bytes each.
    const auto* pBits = reinterpret_cast<const unsigned char*>(pHeader) + pHeader->biSize + 2 * 4;
    // Bitmap rows are padded to whole 32-bit units: a width of 230 gives 261 / 32 = 8 units, so 32
    // bytes.
    const int nStride = (picture.nWidth + 31) / 32 * 4;
    for (int y = 0; y < picture.nHeight; ++y) {
      // For a height of 237 the top row, y = 0, is stored row 236.
      const unsigned char* pRow = pBits + (picture.nHeight - 1 - y) * nStride;
      for (int x = 0; x < picture.nWidth; ++x) {
        // The highest bit of a byte is its leftmost pixel: x = 10 is read from byte 1, shifted
        // right by 5.
        picture.black.push_back(((pRow[x / 8] >> (7 - x % 8)) & 1) == 0);
      }
    }
  }
  // The header and bit pointers lead into the mapped program and end with it; the flags have been
  // copied by now.
  FreeLibrary(hProgram);
  return bRead;
}

// A visible dialog that the window owns (a message box it shows), or null.
HWND OwnedDialog(HWND hOwner) {
  struct Search {
    HWND hOwner;
    HWND hFound;
  } search{hOwner, nullptr};
  // A callback for EnumWindows cannot capture anything, so the owner looked for and the window
  // found travel through the LPARAM.
  EnumWindows(
      [](HWND hWnd, LPARAM lParam) -> BOOL {
        auto* pSearch = reinterpret_cast<Search*>(lParam);
        char szClass[16] = {};
        GetClassNameA(hWnd, szClass, sizeof(szClass));
        // "#32770" is the window class Windows gives to standard dialogs and message boxes.
        if (GetWindow(hWnd, GW_OWNER) != pSearch->hOwner || !IsWindowVisible(hWnd) ||
            lstrcmpA(szClass, "#32770") != 0) {
          return TRUE;
        }
        pSearch->hFound = hWnd;
        // FALSE ends the enumeration at the first match.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.hFound;
}

unsigned int Rgb(COLORREF colour) {
  // A COLORREF keeps red in its lowest byte, while the screen pixels compared with it have red
  // highest: RGB(1, 2, 3) is stored as 0x030201 and becomes 0x010203.
  return (static_cast<unsigned int>(GetRValue(colour)) << 16) |
         (static_cast<unsigned int>(GetGValue(colour)) << 8) | GetBValue(colour);
}

class ZentorChromeTest : public ZentorWindowTest {
 protected:
  // Returns null when the time-out passes without such a dialog, so callers must check the result
  // before using it.
  HWND WaitForOwnDialog(const std::string& strCaption) {
    HWND hFound = nullptr;
    WaitUntil(
        [&] {
          hFound = m_program.FindOwnDialog(strCaption);
          return hFound != nullptr;
        },
        kDialogTimeoutMs, 50);
    return hFound;
  }
  bool WaitGone(HWND hWnd) {
    // A dialog that is merely hidden counts as gone, as does one whose window no longer exists.
    return WaitUntil([&] { return !IsWindow(hWnd) || !IsWindowVisible(hWnd); }, kDialogTimeoutMs);
  }
  // Presses a dialog's OK button as a user does.
  static void PressOk(HWND hDialog) {
    // Posted instead of sent, because the handler may open a further dialog before it returns, as
    // the file picker does for a missing file; a sent message would hold the test up until that
    // one closed.
    PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hDialog, IDOK)));
  }
};

TEST_F(ZentorChromeTest, AboutBoxOpensFromTheSystemMenuAndClosesWithOk) {
  // The box is modal, so its handler does not return while it is open; a posted message leaves the
  // test free to look at it.
  PostMessageW(m_program.Window(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
  HWND hAbout = WaitForOwnDialog("About Zentor");
  ASSERT_NE(hAbout, nullptr) << "no About box";
  EXPECT_FALSE(IsWindowEnabled(m_program.Window())) << "the About box is modal";
  std::vector<std::string> texts;
  for (HWND hChild = GetWindow(hAbout, GW_CHILD); hChild != nullptr;
       hChild = GetWindow(hChild, GW_HWNDNEXT)) {
    texts.push_back(RemoteText(hChild));
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Zentor, Version 1.0"), texts.end());
  TakeScreenshot(Options().strHandshake, "about-box");
  PressOk(hAbout);
  EXPECT_TRUE(WaitGone(hAbout));
  // The main window becomes usable again in another process, at a moment the test cannot know,
  // hence the polling.
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(m_program.Window()) != FALSE; }, 10000));
}

TEST_F(ZentorChromeTest, CopyLeavesExactlyTheAddressOnTheClipboard) {
  EXPECT_EQ(m_program.Text(IDC_DONATION_ADDRESS), DONATION_ADDRESS);
  // Other text goes in first, so that a match below cannot come from an address left there
  // earlier.
  ASSERT_TRUE(PutOnClipboard("something else"));
  ASSERT_TRUE(m_program.SendClick(IDC_COPY_ADDRESS, 10000));
  EXPECT_TRUE(WaitUntil([] { return ClipboardText() == DONATION_ADDRESS; }, 10000))
      << "the clipboard holds [" << ClipboardText() << "]";
  // Pins the length apart from the constant: a DONATION_ADDRESS changed to another length would
  // pass the comparison above but fail here.
  EXPECT_EQ(ClipboardText().size(), 34u);
}

TEST_F(ZentorChromeTest, DonationPictureIsDrawnInsideItsFrame) {
  Picture picture;
  ASSERT_TRUE(LoadProgramPicture(picture));
  ASSERT_EQ(picture.nWidth, 230);
  ASSERT_EQ(picture.nHeight, 237);
  HWND hFrame = m_program.Item(IDC_DONATION_PICTURE);
  ASSERT_NE(hFrame, nullptr);
  const RECT frame = ClientScreenRect(hFrame);
  const int nWidth = std::min<int>(frame.right - frame.left, picture.nWidth);
  const int nHeight = std::min<int>(frame.bottom - frame.top, picture.nHeight);
  // The black and white of the picture are expected in the system's button text and highlight
  // colours, so the test follows the colour scheme in force.
  const unsigned int nBlack = Rgb(GetSysColor(COLOR_BTNTEXT));
  const unsigned int nWhite = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT));
  // The picture lands unscaled at the frame's top-left corner, clipped to it.
  long nWrong = -1;
  // nWrong stays -1 if no capture of the screen succeeds within the 20 seconds, so the check after
  // the wait fails instead of passing unseen. Otherwise it holds the count of the last capture.
  WaitUntil(
      [&] {
        // Asks for a new drawing before each look, so a picture that was not yet painted or had
        // been painted over gets another chance.
        RedrawWindow(m_program.Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const std::vector<unsigned int> pixels = ScreenPixels(frame);
        if (pixels.empty()) return false;
        nWrong = 0;
        // Captured rows are as wide as the frame, while the rows of picture.black are as wide as
        // the picture, so the two need different strides.
        const int nStride = frame.right - frame.left;
        for (int y = 0; y < nHeight; ++y) {
          for (int x = 0; x < nWidth; ++x) {
            const bool bBlack = picture.black[static_cast<size_t>(y * picture.nWidth + x)];
            if (pixels[static_cast<size_t>(y * nStride + x)] != (bBlack ? nBlack : nWhite)) {
              ++nWrong;
            }
          }
        }
        return nWrong == 0;
      },
      20000, 200);
  EXPECT_EQ(nWrong, 0) << "pixels of frame " << Describe(frame) << " unlike the picture";
  // Must succeed, because the next check reads the codes from the screenshot stored under this
  // name.
  ASSERT_TRUE(TakeScreenshot(Options().strHandshake, "donation-picture"));
  EXPECT_EQ(ScreenshotCodes(Options().strHandshake, "donation-picture"),
            std::string(DONATION_ADDRESS) + "\n");
}

TEST_F(ZentorChromeTest, OpenManualWritesTheManualOnceAndHandsItToTheRtfProgram) {
  const std::string strManual = CommonAppDataFolder() + "\\Morvane\\ZentorManual.V1.3.rtf";
  // A manual left from before would be opened as it is; without it the first click has to write
  // one.
  DeleteFileA(strManual.c_str());
  ASSERT_TRUE(m_program.SendClick(IDC_OPEN_MANUAL, 10000));
  std::vector<std::string> opened = RecordedOpenings(1, 30000);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], strManual);
  std::string strContent;
  ASSERT_TRUE(ReadWholeFile(strManual, strContent));
  // With a start position of 0, rfind tries only the beginning of the text, so this tests for a
  // prefix.
  EXPECT_EQ(strContent.rfind("{\\rtf1", 0), 0u);
  // A second click opens the same file without writing it.
  ASSERT_TRUE(WriteWholeFile(strManual, std::string("{\\rtf1 kept}")));
  ASSERT_TRUE(m_program.SendClick(IDC_OPEN_MANUAL, 10000));
  // The recorded openings add up: the first click's entry stays at index 0 and the second click's
  // follows it.
  opened = RecordedOpenings(2, 30000);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], strManual);
  ASSERT_TRUE(ReadWholeFile(strManual, strContent));
  EXPECT_EQ(strContent, "{\\rtf1 kept}");
  EXPECT_EQ(m_program.FindMessageBox(), nullptr);
  // Takes the short replacement text away, so that no later start finds it in place of the real
  // manual.
  DeleteFileA(strManual.c_str());
}

TEST_F(ZentorChromeTest, ResizingStretchesTheListStatusAndPathFields) {
  constexpr int kStretched[] = {IDC_FILE_LIST, IDC_STATUS, IDC_DIRECTORY, IDC_SOURCE_FILE};
  constexpr int kFixed[] = {
      IDC_BROWSE_DIRECTORY, IDC_BROWSE_SOURCE, IDC_FILTER,           IDC_RUN,
      IDC_WINDOW_SIZE,      IDC_QUICK_FILTER,  IDC_DONATION_PICTURE, IDC_DONATION_ADDRESS,
      IDC_COPY_ADDRESS,     IDC_OPEN_MANUAL,   IDC_SUB_FOLDERS};
  HWND hDlg = m_program.Window();
  const RECT window = ScreenRect(hDlg);
  struct Step {
    const char* pszWhat;
    int nWidth;
    int nHeight;
  };
  // Both sizes are worked out from the window as first opened, but the steps run one after the
  // other: the second one shrinks the window that the first has enlarged.
  const Step kSteps[] = {
      {"wider and taller", window.right - window.left + 160, window.bottom - window.top + 90},
      {"narrower than the list's floor", 200, window.bottom - window.top},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.pszWhat);
    // Measured anew for each step, since every step starts from the layout the one before it left.
    std::map<int, RECT> before;
    std::map<int, RECT> beforeInner;
    for (int nId : kStretched) {
      before[nId] = ScreenRect(m_program.Item(nId));
      // Both rectangles are needed: the inner one decides whether the control has to shrink, the
      // outer one shows where it ended.
      beforeInner[nId] = ClientScreenRect(m_program.Item(nId));
    }
    for (int nId : kFixed) before[nId] = ScreenRect(m_program.Item(nId));
    // Resizing by a call does not produce the WM_SIZING that a drag does, so that message is sent
    // separately below. The top-left corner stays where it is.
    ASSERT_TRUE(SetWindowPos(hDlg, nullptr, 0, 0, step.nWidth, step.nHeight,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    // The sizing notification of a drag by the user, with the new rectangle.
    RECT proposed = ScreenRect(hDlg);
    DWORD_PTR nResult = 0;
    // The time limit keeps a program that hangs from blocking the test for good.
    SendMessageTimeoutW(hDlg, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&proposed),
                        SMTO_ABORTIFHUNG, 10000, &nResult);
    const RECT client = ClientScreenRect(hDlg);
    for (int nId : kStretched) {
      SCOPED_TRACE(nId);
      HWND hControl = m_program.Item(nId);
      const RECT old = before[nId];
      const RECT now = ScreenRect(hControl);
      const RECT inner = ClientScreenRect(hControl);
      EXPECT_EQ(now.left, old.left);
      EXPECT_EQ(now.top, old.top);
      const RECT oldInner = beforeInner[nId];
      // The far edge: 3 pixels inside the client edge as the control's client
      // area measures it, or 50 pixels of normal position while shrinking.
      auto expectedFar = [](LONG nOldInnerFar, LONG nInnerNear, LONG nNear, LONG nClientFar) {
        // With a client edge at 500 the target is 497. For a control at 10 whose client area
        // starts at 12, the far edge is expected at 10 + (497 - 12) + 1 = 496.
        LONG nTarget = nClientFar - 3;
        // The floor applies only if the old inner edge lies at or beyond the target. With the
        // inner edge starting at 12 the target is then at least 61, which gives 10 + 49 + 1 = 60:
        // exactly 50 pixels, whatever the border width.
        if (nOldInnerFar >= nTarget) nTarget = std::max(nTarget, nInnerNear + 49);
        return nNear + (nTarget - nInnerNear) + 1;
      };
      EXPECT_EQ(now.right, expectedFar(oldInner.right, inner.left, now.left, client.right))
          << Describe(old) << " -> " << Describe(now) << " in client " << Describe(client);
      // Only the list grows downwards; the other stretching controls keep their height.
      if (nId == IDC_FILE_LIST) {
        EXPECT_EQ(now.bottom, expectedFar(oldInner.bottom, inner.top, now.top, client.bottom))
            << Describe(old) << " -> " << Describe(now);
      } else {
        EXPECT_EQ(now.bottom, old.bottom);
      }
    }
    for (int nId : kFixed) {
      EXPECT_TRUE(SameRect(ScreenRect(m_program.Item(nId)), before[nId])) << nId;
    }
  }
  // Checks the floor as a plain number, independent of the formula above, after the step to a
  // width of 200.
  EXPECT_EQ(ScreenRect(m_program.Item(IDC_FILE_LIST)).right -
                ScreenRect(m_program.Item(IDC_FILE_LIST)).left,
            50)
      << "the list keeps its floor";
  TakeScreenshot(Options().strHandshake, "resized-narrow");
}

TEST_F(ZentorChromeTest, FilePickerStartsInTheSourcesFolderRefusesMissingFilesAndFillsTheField) {
  // An existing file gives the picker its folder, and gives the field a value that must survive
  // the refused choice.
  ASSERT_TRUE(m_program.SetText(IDC_SOURCE_FILE, TargetPath("shared.bin")));
  m_program.PostClick(IDC_BROWSE_SOURCE);
  HWND hPicker = WaitForOwnDialog("Select file to compare to all others.");
  ASSERT_NE(hPicker, nullptr) << "no file picker";
  HWND hName = GetDlgItem(hPicker, kFileNameField);
  ASSERT_NE(hName, nullptr);
  // The field may be filled some time after the picker's window appears, so its text is polled.
  EXPECT_TRUE(WaitUntil([&] { return RemoteText(hName) == "*.bin"; }, 10000))
      << "file name field: " << RemoteText(hName);
  TakeScreenshot(Options().strHandshake, "file-picker");
  // A file that does not exist is refused: the picker says so and stays.
  ASSERT_TRUE(SetRemoteText(hName, "no-such-file.bin"));
  PressOk(hPicker);
  HWND hRefusal = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        // The refusal belongs to the picker, not to the main window, so it is searched for among
        // the picker's own dialogs.
        hRefusal = OwnedDialog(hPicker);
        return hRefusal != nullptr;
      },
      kDialogTimeoutMs))
      << "no refusal of a missing file";
  PressOk(hRefusal);
  EXPECT_TRUE(WaitGone(hRefusal));
  EXPECT_TRUE(IsWindowVisible(hPicker));
  // The refused name must not have reached the main window.
  EXPECT_EQ(m_program.Text(IDC_SOURCE_FILE), TargetPath("shared.bin"));
  // A bare name is taken from the folder the picker opened in.
  ASSERT_TRUE(SetRemoteText(hName, "identical.bin"));
  PressOk(hPicker);
  EXPECT_TRUE(WaitGone(hPicker));
  // Only a file name was typed, so the full path here also proves in which folder the picker had
  // started.
  EXPECT_TRUE(WaitUntil(
      [&] { return m_program.Text(IDC_SOURCE_FILE) == TargetPath("identical.bin"); }, 10000))
      << m_program.Text(IDC_SOURCE_FILE);
}

TEST_F(ZentorChromeTest, FolderBrowserStartsAtTheDirectoryAndItsChoiceLandsInTheField) {
  // Starting one level down makes the parent chosen below equal to the targets folder itself.
  ASSERT_TRUE(m_program.SetText(IDC_DIRECTORY, Data().strTargets + "\\sub"));
  m_program.PostClick(IDC_BROWSE_DIRECTORY);
  HWND hBrowser = nullptr;
  WaitUntil(
      [&] {
        hBrowser = m_program.FindMessageBox();
        return hBrowser != nullptr;
      },
      kDialogTimeoutMs, 50);
  ASSERT_NE(hBrowser, nullptr) << "no folder browser";
  HWND hTree = FindWindowExA(hBrowser, nullptr, WC_TREEVIEWA, nullptr);
  ASSERT_NE(hTree, nullptr);
  // The folder of the field is selected; its parent is chosen instead.
  HTREEITEM hSelected = nullptr;
  // The browser may select its starting folder only after its window is up; until then there is no
  // selected item whose parent could be asked for.
  ASSERT_TRUE(WaitUntil(
      [&] {
        hSelected =
            reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        return hSelected != nullptr;
      },
      10000));
  TakeScreenshot(Options().strHandshake, "folder-browser");
  // Item handles are plain values that mean something only to this tree, so they can go back and
  // forth between the processes without shared memory.
  const auto hParent = reinterpret_cast<HTREEITEM>(
      SendMessageW(hTree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(hSelected)));
  ASSERT_NE(hParent, nullptr);
  // The new selection has to be in place before OK is pressed, as OK takes the folder selected at
  // that moment.
  SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hParent));
  PressOk(hBrowser);
  EXPECT_TRUE(WaitGone(hBrowser));
  EXPECT_TRUE(WaitUntil([&] { return m_program.Text(IDC_DIRECTORY) == Data().strTargets; }, 10000))
      << m_program.Text(IDC_DIRECTORY);
}

}  // namespace
