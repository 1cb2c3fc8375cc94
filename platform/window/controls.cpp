// The typed control wrappers: each member sends the control's own message.
#include "platform/window/controls.h"

namespace {

// Typed calls become control messages: the arguments are packed into WPARAM and LPARAM,
// CWnd::SendMessage delivers them and waits for the control, and results are narrowed from
// LRESULT. Without a window handle SendMessage answers 0, so a returned index of 0 can also mean
// that there is no control.
LPARAM TextParam(LPCSTR lpsz) {
  return reinterpret_cast<LPARAM>(lpsz);
}

int AsInt(LRESULT lResult) {
  return static_cast<int>(lResult);
}

// Going through LONG_PTR keeps the sign: -1 becomes a WPARAM with all bits set, which the control
// reads back as -1.
WPARAM IndexParam(int nIndex) {
  return static_cast<WPARAM>(static_cast<LONG_PTR>(nIndex));
}

}  // namespace

void CEdit::SetReadOnly(BOOL bReadOnly) {
  SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly));
}
void CEdit::LimitText(int nChars) {
  SendMessage(EM_LIMITTEXT, IndexParam(nChars));
}

int CButton::GetCheck() const {
  return AsInt(SendMessage(BM_GETCHECK));
}
void CButton::SetCheck(int nCheck) {
  SendMessage(BM_SETCHECK, IndexParam(nCheck));
}

void CListBox::ResetContent() {
  SendMessage(LB_RESETCONTENT);
}
int CListBox::AddString(LPCSTR lpszItem) {
  return AsInt(SendMessage(LB_ADDSTRING, 0, TextParam(lpszItem)));
}
int CListBox::InsertString(int nIndex, LPCSTR lpszItem) {
  // Index -1 appends at the end; unlike AddString, this does not sort, even with LBS_SORT.
  return AsInt(SendMessage(LB_INSERTSTRING, IndexParam(nIndex), TextParam(lpszItem)));
}
int CListBox::DeleteString(UINT nIndex) {
  // The result is the number of entries left, or LB_ERR.
  return AsInt(SendMessage(LB_DELETESTRING, nIndex));
}
int CListBox::GetCount() const {
  return AsInt(SendMessage(LB_GETCOUNT));
}
int CListBox::GetTextLen(int nIndex) const {
  return AsInt(SendMessage(LB_GETTEXTLEN, IndexParam(nIndex)));
}
int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const {
  return AsInt(SendMessage(LB_GETTEXT, IndexParam(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}
int CListBox::SetSel(int nIndex, BOOL bSelect) {
  // The index travels in LPARAM and the state in WPARAM, unlike the other index messages here.
  return AsInt(SendMessage(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex));
}
int CListBox::GetSel(int nIndex) const {
  return AsInt(SendMessage(LB_GETSEL, IndexParam(nIndex)));
}
int CListBox::GetSelCount() const {
  return AsInt(SendMessage(LB_GETSELCOUNT));
}
int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const {
  // The buffer needs room for nMaxItems ints; the result is the number filled in, or LB_ERR for a
  // single-selection list.
  return AsInt(
      SendMessage(LB_GETSELITEMS, IndexParam(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
}
int CListBox::GetCurSel() const {
  return AsInt(SendMessage(LB_GETCURSEL));
}
int CListBox::SetCurSel(int nSelect) {
  // Index -1 clears the selection and returns LB_ERR although nothing failed.
  return AsInt(SendMessage(LB_SETCURSEL, IndexParam(nSelect)));
}

void CComboBox::ResetContent() {
  SendMessage(CB_RESETCONTENT);
}
int CComboBox::AddString(LPCSTR lpszString) {
  return AsInt(SendMessage(CB_ADDSTRING, 0, TextParam(lpszString)));
}
int CComboBox::InsertString(int nIndex, LPCSTR lpszString) {
  return AsInt(SendMessage(CB_INSERTSTRING, IndexParam(nIndex), TextParam(lpszString)));
}
int CComboBox::DeleteString(UINT nIndex) {
  return AsInt(SendMessage(CB_DELETESTRING, nIndex));
}
int CComboBox::GetCount() const {
  return AsInt(SendMessage(CB_GETCOUNT));
}
int CComboBox::GetLBTextLen(int nIndex) const {
  return AsInt(SendMessage(CB_GETLBTEXTLEN, IndexParam(nIndex)));
}
int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const {
  // No size is passed, so the buffer must hold GetLBTextLen + 1 characters.
  return AsInt(SendMessage(CB_GETLBTEXT, IndexParam(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}
int CComboBox::GetCurSel() const {
  return AsInt(SendMessage(CB_GETCURSEL));
}
int CComboBox::SetCurSel(int nSelect) {
  return AsInt(SendMessage(CB_SETCURSEL, IndexParam(nSelect)));
}
BOOL CComboBox::LimitText(int nMaxChars) {
  return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, IndexParam(nMaxChars)));
}
