// What the headless windows do with their messages: the dialog's default
// processing (close, system commands, texts, icons) and the behaviour of the
// standard controls (edit, button, list box, combo box, static).
#include <algorithm>
#include <cstring>

#include "tests/headless_window/headless_state.h"

namespace headless_impl {
namespace {

// Message parameters are unsigned, so an index of -1 arrives as a huge number. Going through the
// signed type of the same width brings back -1, which the callers treat as "none" or "at the end".
int AsIndex(WPARAM wParam) {
  return static_cast<int>(static_cast<LONG_PTR>(wParam));
}
const char* AsText(LPARAM lParam) {
  return reinterpret_cast<const char*>(lParam);
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The order of a sorted list: ignoring the case of ASCII letters. A new entry
// goes before the entries equal to it, as in the real control.
bool LessIgnoringCase(const std::string& strA, const std::string& strB) {
  return std::lexicographical_compare(
      strA.begin(), strA.end(), strB.begin(), strB.end(), [](char a, char b) {
        // The bytes are compared as unsigned, so characters above 127 sort after the ASCII ones
        // whether or not char is signed.
        return static_cast<unsigned char>(Lower(a)) < static_cast<unsigned char>(Lower(b));
      });
}

// Shared by the window text and the list entries. nMax counts the terminator: "hello" with nMax 4
// stores "hel" and returns 3. With no room or no buffer nothing is written and the result is 0.
LRESULT CopyText(const std::string& strText, WPARAM nMax, LPARAM lParam) {
  char* pszBuffer = reinterpret_cast<char*>(lParam);
  if (nMax == 0 || pszBuffer == nullptr) return 0;
  size_t nCount = std::min(strText.size(), static_cast<size_t>(nMax) - 1);
  std::memcpy(pszBuffer, strText.data(), nCount);
  pszBuffer[nCount] = '\0';
  return static_cast<LRESULT>(nCount);
}

// The last stop for the messages that a control's own procedure does not handle; whatever is
// unknown here too yields 0.
LRESULT TextMessage(Node& node, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      node.strText = lParam != 0 ? AsText(lParam) : "";
      // The new text is stored before the notification, so a handler that reads the edit already
      // sees it. Other classes change their text silently.
      if (node.strClass == "Edit") NotifyParent(node, EN_CHANGE);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(node.strText, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(node.strText.size());
    default:
      return 0;
  }
}

// Either style allows several selected entries. It decides whether the selected flags or nCurSel
// hold the selection, and which list box messages fail with LB_ERR.
bool IsMultipleSelection(const Node& node) {
  return (node.dwStyle & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

// Adds or inserts an entry of a list (nIndex -1: at the end, or in order).
LRESULT InsertItem(Node& node, int nIndex, const char* pszText, bool bSorted) {
  std::string strItem = pszText != nullptr ? pszText : "";
  size_t nAt = node.items.size();
  if (bSorted) {
    // Takes the first position whose entry is not less than the new one: "b" added to "A", "B",
    // "c" lands at index 1, before "B". This relies on the list being in order already.
    nAt = static_cast<size_t>(
        std::lower_bound(node.items.begin(), node.items.end(), strItem, LessIgnoringCase) -
        node.items.begin());
  } else if (nIndex >= 0) {
    // An index equal to the count is allowed and appends; one beyond it fails and changes nothing.
    if (static_cast<size_t>(nIndex) > node.items.size()) return LB_ERR;
    nAt = static_cast<size_t>(nIndex);
  }
  node.items.insert(node.items.begin() + static_cast<std::ptrdiff_t>(nAt), strItem);
  // The selected flags run parallel to items, so each insertion or removal must touch both at the
  // same position.
  node.selected.insert(node.selected.begin() + static_cast<std::ptrdiff_t>(nAt), false);
  // Keeps the current selection on the same entry: with nCurSel 2, an insertion at 1 moves it to
  // 3. With no selection, -1 is below any position and stays.
  if (node.nCurSel >= static_cast<int>(nAt)) ++node.nCurSel;
  return static_cast<LRESULT>(nAt);
}

bool ValidIndex(const Node& node, int nIndex) {
  return nIndex >= 0 && static_cast<size_t>(nIndex) < node.items.size();
}

LRESULT DeleteItem(Node& node, int nIndex) {
  if (!ValidIndex(node, nIndex)) return LB_ERR;
  node.items.erase(node.items.begin() + nIndex);
  node.selected.erase(node.selected.begin() + nIndex);
  // Deleting the selected entry leaves no selection. The next test then compares -1 and does
  // nothing, while a selection behind the deleted entry moves down by one.
  if (node.nCurSel == nIndex) node.nCurSel = -1;
  if (node.nCurSel > nIndex) --node.nCurSel;
  return static_cast<LRESULT>(node.items.size());
}

void ClearItems(Node& node) {
  node.items.clear();
  node.selected.clear();
  node.nCurSel = -1;
}

// The message carries no buffer size, so the whole entry and its terminator are copied. The caller
// must first ask for the length and provide one byte more.
LRESULT ItemText(const Node& node, int nIndex, LPARAM lParam) {
  if (!ValidIndex(node, nIndex)) return LB_ERR;
  const std::string& strItem = node.items[static_cast<size_t>(nIndex)];
  return CopyText(strItem, strItem.size() + 1, lParam);
}

LRESULT ItemTextLength(const Node& node, int nIndex) {
  if (!ValidIndex(node, nIndex)) return LB_ERR;
  return static_cast<LRESULT>(node.items[static_cast<size_t>(nIndex)].size());
}

// Works on multiple-selection lists only. Index -1 applies the state to all entries, and this
// succeeds on an empty list too.
LRESULT SetSelection(Node& node, bool bSelect, int nIndex) {
  if (!IsMultipleSelection(node)) return LB_ERR;
  if (nIndex == -1) {
    std::fill(node.selected.begin(), node.selected.end(), bSelect);
    return LB_OKAY;
  }
  if (!ValidIndex(node, nIndex)) return LB_ERR;
  node.selected[static_cast<size_t>(nIndex)] = bSelect;
  return LB_OKAY;
}

// Writes the selected indexes in ascending order and stops at nMax, so the result may be smaller
// than the number selected. pIndexes needs room for nMax entries.
LRESULT SelectedItems(const Node& node, int nMax, int* pIndexes) {
  if (!IsMultipleSelection(node)) return LB_ERR;
  int nCount = 0;
  for (size_t i = 0; i < node.selected.size() && nCount < nMax; ++i) {
    if (node.selected[i]) pIndexes[nCount++] = static_cast<int>(i);
  }
  return nCount;
}

LRESULT ListBoxProc(Node& node, UINT message, WPARAM wParam, LPARAM lParam) {
  // The sort style affects added entries only; an insertion at a given index goes exactly there,
  // even in a sorted list.
  const bool bSorted = (node.dwStyle & LBS_SORT) != 0;
  switch (message) {
    case LB_ADDSTRING:
      return InsertItem(node, -1, AsText(lParam), bSorted);
    case LB_INSERTSTRING:
      return InsertItem(node, AsIndex(wParam), AsText(lParam), false);
    case LB_DELETESTRING:
      return DeleteItem(node, AsIndex(wParam));
    case LB_RESETCONTENT:
      ClearItems(node);
      return 0;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(node.items.size());
    case LB_GETTEXT:
      return ItemText(node, AsIndex(wParam), lParam);
    case LB_GETTEXTLEN:
      return ItemTextLength(node, AsIndex(wParam));
    case LB_SETSEL:
      // Here the parameters are the other way round from most list messages: wParam holds the
      // state and lParam the index.
      return SetSelection(node, wParam != 0, static_cast<int>(lParam));
    case LB_GETSEL:
      // The range check has to come first, because wParam is then used directly as a subscript.
      return ValidIndex(node, AsIndex(wParam)) ? (node.selected[wParam] ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
      return IsMultipleSelection(node)
                 ? std::count(node.selected.begin(), node.selected.end(), true)
                 : LB_ERR;
    case LB_GETSELITEMS:
      return SelectedItems(node, AsIndex(wParam), reinterpret_cast<int*>(lParam));
    case LB_GETCURSEL:
      return node.nCurSel;
    case LB_SETCURSEL:
      if (IsMultipleSelection(node)) return LB_ERR;
      // An index out of range clears the selection. Asking for -1 does so on purpose, and the
      // result is -1 in both cases. No notification is sent.
      node.nCurSel = ValidIndex(node, AsIndex(wParam)) ? AsIndex(wParam) : -1;
      return node.nCurSel == AsIndex(wParam) ? node.nCurSel : LB_ERR;
    default:
      return TextMessage(node, message, wParam, lParam);
  }
}

LRESULT ComboBoxProc(Node& node, UINT message, WPARAM wParam, LPARAM lParam) {
  const bool bSorted = (node.dwStyle & CBS_SORT) != 0;
  switch (message) {
    case CB_ADDSTRING:
      return InsertItem(node, -1, AsText(lParam), bSorted);
    case CB_INSERTSTRING:
      return InsertItem(node, AsIndex(wParam), AsText(lParam), false);
    case CB_DELETESTRING:
      return DeleteItem(node, AsIndex(wParam));
    case CB_RESETCONTENT:
      ClearItems(node);
      // The text mirrors the chosen entry, so it has to go with the entries.
      node.strText.clear();
      return CB_OKAY;
    case CB_GETCOUNT:
      return static_cast<LRESULT>(node.items.size());
    case CB_GETLBTEXT:
      return ItemText(node, AsIndex(wParam), lParam);
    case CB_GETLBTEXTLEN:
      return ItemTextLength(node, AsIndex(wParam));
    case CB_GETCURSEL:
      return node.nCurSel;
    case CB_SETCURSEL:
      node.nCurSel = ValidIndex(node, AsIndex(wParam)) ? AsIndex(wParam) : -1;
      // Keeps the window text equal to the chosen entry, so WM_GETTEXT returns it; without a valid
      // index the text becomes empty.
      node.strText = node.nCurSel >= 0 ? node.items[static_cast<size_t>(node.nCurSel)] : "";
      return node.nCurSel >= 0 ? node.nCurSel : CB_ERR;
    case CB_LIMITTEXT:
      return TRUE;
    default:
      return TextMessage(node, message, wParam, lParam);
  }
}

bool IsAutoCheckBox(const Node& node) {
  // Button kinds are numbers within the type mask, not separate flags. A group box (7) contains
  // the bits of an auto check box (3), so a plain bit test would confuse them.
  return node.strClass == "Button" && (node.dwStyle & BS_TYPEMASK) == BS_AUTOCHECKBOX;
}

LRESULT ButtonProc(Node& node, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK:
      return node.nCheck;
    case BM_SETCHECK:
      node.nCheck = static_cast<int>(wParam);
      return 0;
    case BM_CLICK:
      // The box toggles before the parent is told, so that a BN_CLICKED handler reads the new
      // state. Any state other than checked becomes checked.
      if (IsAutoCheckBox(node))
        node.nCheck = node.nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      NotifyParent(node, BN_CLICKED);
      return 0;
    default:
      return TextMessage(node, message, wParam, lParam);
  }
}

LRESULT EditProc(Node& node, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case EM_SETREADONLY:
      // Read-only is kept as a style bit, the same one a template can set, so there is a single
      // place to test it.
      node.dwStyle = wParam != 0 ? (node.dwStyle | ES_READONLY)
                                 : (node.dwStyle & ~static_cast<DWORD>(ES_READONLY));
      return TRUE;
    case EM_LIMITTEXT:
      return 0;
    default:
      return TextMessage(node, message, wParam, lParam);
  }
}

LRESULT SetIconMessage(Node& node, WPARAM wParam, LPARAM lParam) {
  // Any type other than ICON_BIG uses the small slot. The previous icon is returned, as WM_SETICON
  // promises, and is not destroyed here.
  HICON& hSlot = wParam == ICON_BIG ? node.hIconBig : node.hIconSmall;
  HICON hPrevious = hSlot;
  hSlot = reinterpret_cast<HICON>(lParam);
  return reinterpret_cast<LRESULT>(hPrevious);
}

LRESULT DialogProc(Node& node, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // Closing is turned into a Cancel command, so the dialog's own cancel handling decides
      // whether it ends. Nothing is destroyed at this point.
      return Dispatch(HandleOf(node), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command internally, so they are masked off:
      // 0xF063 still counts as SC_CLOSE (0xF060).
      if ((wParam & 0xFFF0) == SC_CLOSE) return Dispatch(HandleOf(node), WM_CLOSE, 0, 0);
      return 0;
    case WM_SETICON:
      return SetIconMessage(node, wParam, lParam);
    default:
      return TextMessage(node, message, wParam, lParam);
  }
}

// The folder browser keeps the folder that its callback selects.
LRESULT FolderBrowserProc(Node& node, UINT message, WPARAM wParam, LPARAM lParam) {
  // A non-zero wParam says that lParam is a path text; the item-list form of the message is
  // ignored.
  if (message != BFFM_SETSELECTIONA || wParam == 0 || lParam == 0) return 0;
  node.strText = AsText(lParam);
  // The check state serves as the "a folder was selected" flag that AfxBrowseForFolder reads back.
  node.nCheck = BST_CHECKED;
  return TRUE;
}

}  // namespace

// Picks the behaviour by exact class name, which is why templates pass their class through
// CanonicalClass. Static controls and unknown classes handle only the text messages.
LRESULT DefaultProc(Node& node, UINT message, WPARAM wParam, LPARAM lParam) {
  if (node.strClass == kFolderBrowserClass) return FolderBrowserProc(node, message, wParam, lParam);
  if (node.strClass == kDialogClass) return DialogProc(node, message, wParam, lParam);
  if (node.strClass == "ListBox") return ListBoxProc(node, message, wParam, lParam);
  if (node.strClass == "ComboBox") return ComboBoxProc(node, message, wParam, lParam);
  if (node.strClass == "Button") return ButtonProc(node, message, wParam, lParam);
  if (node.strClass == "Edit") return EditProc(node, message, wParam, lParam);
  return TextMessage(node, message, wParam, lParam);
}

}  // namespace headless_impl
