// Typed wrappers of the standard controls. Each is a CWnd on the control's
// handle whose members send the control's own messages; CWnd::GetDlgItem hands
// out a wrapper of the control's kind, so the usual
// static_cast<CListBox*>(GetDlgItem(IDC_LIST)) is valid.
#pragma once

#include "platform/window/wnd.h"

class CStatic : public CWnd {};

class CEdit : public CWnd {
 public:
  void SetReadOnly(BOOL bReadOnly = TRUE);
  void LimitText(int nChars = 0);
};

class CButton : public CWnd {
 public:
  int GetCheck() const;
  void SetCheck(int nCheck);
};

class CListBox : public CWnd {
 public:
  void ResetContent();
  // Adds a string; a list with LBS_SORT puts it in order (ignoring case).
  // Returns its index, or LB_ERR.
  int AddString(LPCSTR lpszItem);
  int InsertString(int nIndex, LPCSTR lpszItem);
  int DeleteString(UINT nIndex);
  int GetCount() const;
  int GetTextLen(int nIndex) const;
  // Copies an entry's text with its terminating zero into a buffer of at
  // least GetTextLen + 1 characters; returns its length or LB_ERR.
  int GetText(int nIndex, LPSTR lpszBuffer) const;
  // Multiple-selection lists: nIndex -1 selects or clears every entry.
  int SetSel(int nIndex, BOOL bSelect = TRUE);
  int GetSel(int nIndex) const;
  int GetSelCount() const;
  // Fills at most nMaxItems indexes of selected entries, ascending.
  int GetSelItems(int nMaxItems, int* rgIndex) const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
};

class CComboBox : public CWnd {
 public:
  void ResetContent();
  int AddString(LPCSTR lpszString);
  int InsertString(int nIndex, LPCSTR lpszString);
  int DeleteString(UINT nIndex);
  int GetCount() const;
  int GetLBTextLen(int nIndex) const;
  int GetLBText(int nIndex, LPSTR lpszText) const;
  int GetCurSel() const;
  int SetCurSel(int nSelect);
  BOOL LimitText(int nMaxChars);
};
