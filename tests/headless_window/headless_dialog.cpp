// Dialogs on the headless layer: a dialog is built from its template in the
// program's resource script (every control with its id, class, style, text
// and rectangle), initialised, and then either driven by the test
// (headless::OpenDialog) or run by DoModal with the test's modal handler.
#include <algorithm>
#include <cctype>

#include "platform/window/afx_backend.h"
#include "tests/headless_window/headless_state.h"
#include "tests/headless_window/resource_script.h"

using headless_impl::FindNode;
using headless_impl::HandleOf;
using headless_impl::Node;

namespace {

// Dialog units are quarters of the base width and eighths of the base height. Right and bottom are
// scaled from the sums, so a control that starts where another ends shares its pixel edge despite
// the rounding.
RECT ToPixels(int x, int y, int cx, int cy) {
  using headless_impl::kBaseUnitX;
  using headless_impl::kBaseUnitY;
  return RECT{x * kBaseUnitX / 4, y * kBaseUnitY / 8, (x + cx) * kBaseUnitX / 4,
              (y + cy) * kBaseUnitY / 8};
}

// Brings a class name to the spelling DefaultProc compares with, so "EDIT" becomes "Edit". An
// unknown class is returned unchanged.
std::string CanonicalClass(const std::string& strClass) {
  for (const char* pszKnown : {"Edit", "Button", "ListBox", "ComboBox", "Static"}) {
    std::string strKnown = pszKnown;
    // The sizes must match first, because std::equal reads as many characters from the second text
    // as the first one has.
    if (strKnown.size() == strClass.size() &&
        std::equal(strKnown.begin(), strKnown.end(), strClass.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      return strKnown;
    }
  }
  return strClass;
}

void AddControl(HWND hDialog, const rcscript::ControlTemplate& control) {
  Node& node = headless_impl::NewNode(hDialog);
  node.nId = control.nId;
  node.strClass = CanonicalClass(control.strClass);
  node.dwStyle = control.dwStyle;
  node.dwExStyle = control.dwExStyle;
  node.strText = control.strText;
  node.bEnabled = (control.dwStyle & WS_DISABLED) == 0;
  node.bVisible = (control.dwStyle & WS_VISIBLE) != 0;
  // The pixel rectangle can change later, as SetClientSize does for a window, while dluRect keeps
  // the template's figures for TemplateRect.
  node.rect = ToPixels(control.x, control.y, control.cx, control.cy);
  node.dluRect = RECT{control.x, control.y, control.x + control.cx, control.y + control.cy};
}

// Creates the dialog's window and controls; false for an unknown template.
bool CreateFromTemplate(CDialogEx& dialog, bool bModal) {
  const auto& dialogs = rcscript::ProgramResources().dialogs;
  auto it = dialogs.find(static_cast<int>(dialog.GetTemplateId()));
  // A dialog object that still has a window handle is refused, so one object never stands for two
  // windows.
  if (it == dialogs.end() || dialog.m_hWnd != nullptr) return false;
  const rcscript::DialogTemplate& dlgTemplate = it->second;
  headless_impl::ClaimUiThread();
  Node& node = headless_impl::NewNode(nullptr);
  node.strClass = headless_impl::kDialogClass;
  node.dwStyle = dlgTemplate.dwStyle;
  node.dwExStyle = dlgTemplate.dwExStyle;
  node.strText = dlgTemplate.strCaption;
  node.rect = ToPixels(0, 0, dlgTemplate.cx, dlgTemplate.cy);
  node.dluRect = RECT{0, 0, dlgTemplate.cx, dlgTemplate.cy};
  node.pWnd = &dialog;
  node.nTemplate = dialog.GetTemplateId();
  node.bModal = bModal;
  HWND hDialog = HandleOf(node);
  for (const rcscript::ControlTemplate& control : dlgTemplate.controls) {
    AddControl(hDialog, control);
  }
  // The handle is set once all controls exist and before OnInitDialog, which needs it to reach
  // them.
  dialog.m_hWnd = hDialog;
  AfxWindowAccess::SetPermanent(dialog, true);
  // Clears the result of an earlier run. It must come before OnInitDialog, which may already end
  // the dialog.
  AfxWindowAccess::SetEnding(dialog, false, -1);
  headless_impl::State& state = headless_impl::GetState();
  // The depth is raised around OnInitDialog so that it counts as a running handler.
  ++state.m_nDispatchDepth;
  dialog.OnInitDialog();
  --state.m_nDispatchDepth;
  return true;
}

bool IsAlive(const CDialogEx& dialog) {
  return FindNode(dialog.m_hWnd) != nullptr;
}

}  // namespace

// Fails with -1 off the window thread or when the window cannot be created. The template id is
// recorded before creation, so a failed attempt is listed too.
INT_PTR CDialogEx::DoModal() {
  if (!headless_impl::IsUiThread()) return -1;
  headless_impl::State& state = headless_impl::GetState();
  state.m_modalShown.push_back(m_nIDTemplate);
  if (!CreateFromTemplate(*this, true)) return -1;
  HWND hDialog = m_hWnd;
  // A dialog that ended itself in OnInitDialog never reaches the handler. The handler is copied
  // because it may install another one while it runs.
  if (!m_bEnding && state.m_fnModalHandler) {
    std::function<void(CDialogEx&)> fnHandler = state.m_fnModalHandler;
    fnHandler(*this);
  }
  if (!m_bEnding && IsAlive(*this)) SendMessage(WM_CLOSE);
  // A dialog whose cancel handling refuses to close is ended here with IDCANCEL, so DoModal always
  // finishes.
  if (!m_bEnding) AfxWindowAccess::SetEnding(*this, true, IDCANCEL);
  headless_impl::DestroyNode(hDialog);
  // Reset so that the same object can be run again; the result stays in m_nModalResult.
  m_bEnding = false;
  return m_nModalResult;
}

// The first call wins: IDOK followed by IDCANCEL leaves IDOK. The window is not destroyed here.
// DoModal does that for a modal dialog, and others are queued for FinishEndedDialogs.
void CDialogEx::EndDialog(int nResult) {
  HWND hWnd = m_hWnd;
  headless_impl::RunOnUiThread([&] {
    Node* pNode = FindNode(hWnd);
    if (pNode == nullptr || m_bEnding) return;
    m_bEnding = true;
    m_nModalResult = nResult;
    if (!pNode->bModal) headless_impl::GetState().m_endedDialogs.push_back(hWnd);
  });
}

namespace headless {

bool OpenDialog(CDialogEx& dialog) {
  return CreateFromTemplate(dialog, false);
}

// A dialog that is not open gives false, just like one that refuses to close.
bool CloseDialog(CDialogEx& dialog) {
  if (!IsAlive(dialog)) return false;
  dialog.SendMessage(WM_CLOSE);
  // WM_CLOSE only marks and queues a modeless dialog; this step destroys it, so the check below
  // would still find it alive otherwise.
  headless_impl::FinishEndedDialogs();
  return !IsAlive(dialog);
}

RECT TemplateRect(const CWnd& dialog, int nID) {
  // Id 0 means the dialog itself. A control that does not exist gives an all-zero rectangle.
  HWND hItem = nID == 0 ? dialog.m_hWnd : AfxBackendGetDlgItem(dialog.m_hWnd, nID);
  const Node* pNode = FindNode(hItem);
  return pNode != nullptr ? pNode->dluRect : RECT{0, 0, 0, 0};
}

}  // namespace headless

namespace headless {

void SetClientSize(CWnd& wnd, LONG cx, LONG cy) {
  if (Node* pNode = FindNode(wnd.m_hWnd)) {
    // The top left corner stays in place; only the right and bottom edges move.
    pNode->rect.right = pNode->rect.left + cx;
    pNode->rect.bottom = pNode->rect.top + cy;
  }
}

void SetIconic(CWnd& wnd, bool bIconic) {
  if (Node* pNode = FindNode(wnd.m_hWnd)) pNode->bIconic = bIconic;
}

}  // namespace headless
