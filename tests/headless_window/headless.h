// The headless window layer as a test sees it: a test double of the window
// layer (platform/window) that the product never links. Windows and controls
// live in memory, built from the dialog templates of the program under test
// (see resource_script.h); nothing is drawn.
//
// The thread that opens the first dialog (or calls Reset) is the window
// thread. A layer call made on another thread is queued and waits until the
// window thread pumps the queue (PumpUntil, PumpPending, WaitWithMessages or a
// modal run), as a sent window message waits for its window's thread. Timers
// fire only when the test says so (FireTimer) or moves the clock
// (AdvanceTime). Message boxes are recorded and answered at once. Setting an
// edit's text raises EN_CHANGE; Click raises BN_CLICKED.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/afxwin.h"

namespace headless {

using namespace std::chrono_literals;

// Forgets every window, timer, record and pending call (waiting callers return
// with failure) and makes the calling thread the window thread.
void Reset();

// Runs queued calls until fnDone returns true or the time-out passes; true
// when fnDone became true. Dialogs ended meanwhile are destroyed.
bool PumpUntil(const std::function<bool()>& fnDone,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
// Runs the calls queued now; returns how many ran.
int PumpPending();
// Calls from other threads waiting for the window thread.
int PendingCallCount();

// Creates a dialog from its template and runs OnInitDialog, without a modal
// loop: the test then drives it. False when the template is unknown.
bool OpenDialog(CDialogEx& dialog);
// Closes a dialog as the close box does (WM_CLOSE); true when the window was
// destroyed. A dialog whose OnCancel does not end it stays open.
bool CloseDialog(CDialogEx& dialog);
// Called inside DoModal once the dialog is initialised; it drives the dialog
// and may end it. A dialog still open when it returns gets WM_CLOSE. Without
// a handler a modal dialog is closed at once.
void SetModalHandler(std::function<void(CDialogEx&)> fnHandler);
// Template ids of the dialogs run with DoModal, in order.
std::vector<UINT> ModalDialogsShown();

// The user clicks a button (an auto check box toggles first). False when the
// control is missing, hidden or disabled: then nothing happens.
bool Click(CWnd& dialog, int nID);
// The user types a new text into an edit (EN_CHANGE follows). False when the
// control is missing, disabled or read-only.
bool TypeText(CWnd& dialog, int nID, const char* pszText);
// The user selects exactly these entries of a list box (LBN_SELCHANGE follows).
bool SelectListItems(CWnd& dialog, int nID, const std::vector<int>& indexes);

// Timers of a window: set or not, and firing one now (false when not set).
bool IsTimerSet(const CWnd& wnd, UINT_PTR nIDEvent);
bool FireTimer(CWnd& wnd, UINT_PTR nIDEvent);
// Moves the clock on, firing every timer that falls due, in time order.
void AdvanceTime(std::chrono::milliseconds elapsed);

struct MessageBoxRecord {
  std::string strText;
  UINT nType = 0;
  bool bFromWindowThread = true;  // false when another thread asked for it
};
std::vector<MessageBoxRecord> MessageBoxes();
// The answer every later message box gets (IDOK unless set).
void SetMessageBoxAnswer(int nAnswer);

struct MenuItemRecord {
  UINT nFlags = 0;
  UINT_PTR nID = 0;
  std::string strText;
};
std::vector<MenuItemRecord> SystemMenuItems(const CWnd& wnd);

// The next AfxBeginThread fails and returns null.
void FailNextThreadStart();
// Waits until every thread started with AfxBeginThread has returned.
bool WaitForThreads(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

std::string ClipboardText();
// The icon set with WM_SETICON (ICON_BIG or ICON_SMALL), or null.
HICON WindowIcon(const CWnd& wnd, int nType);
// The window's rectangle in dialog units as its template gives it.
RECT TemplateRect(const CWnd& dialog, int nID);
// Gives a window a new client size, as a resize by the user does (no
// message follows; the test sends WM_SIZING or WM_SIZE itself).
void SetClientSize(CWnd& wnd, LONG cx, LONG cy);
// Minimises a window (IsIconic) or restores it.
void SetIconic(CWnd& wnd, bool bIconic);

// The open-file dialog: the handler sees its settings and answers as the
// user does: IDOK after putting the chosen path into lpstrFile and the offset
// of its name into nFileOffset (AcceptFile), or IDCANCEL. Without a handler
// every file dialog is cancelled.
void SetFileDialogHandler(std::function<INT_PTR(OPENFILENAMEA&)> fnHandler);
// What the system leaves in an accepted dialog's buffer for one file.
void AcceptFile(OPENFILENAMEA& ofn, const std::string& strPath);

// The folder browser as its handler sees it, after its callback has run.
struct FolderBrowserView {
  std::string strTitle;
  UINT nFlags = 0;
  HWND hOwner = nullptr;
  bool bHasCallback = false;
  bool bPreselected = false;  // the callback selected a folder
  std::string strPreselected;
};
// The handler gives the chosen folder and true, or false to cancel. Without
// a handler every browser is cancelled.
void SetFolderBrowserHandler(
    std::function<bool(const FolderBrowserView&, std::string& strChosen)> fnHandler);

// What paint handlers drew: an icon or a block of a bitmap, on which window.
struct PaintRecord {
  HWND hWnd = nullptr;
  bool bIcon = false;
  int x = 0;
  int y = 0;
  int cx = 0;  // the block's size (bitmaps)
  int cy = 0;
  UINT nBitmapId = 0;  // the bitmap resource drawn
  HICON hIcon = nullptr;
};
std::vector<PaintRecord> PaintRecords();
// Bitmaps loaded and not yet deleted.
int LiveBitmapCount();

}  // namespace headless
