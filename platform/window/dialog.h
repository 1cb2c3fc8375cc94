// CDialogEx: a dialog built from a dialog template of the program's
// resources, run modally. OnInitDialog fills the combo and list boxes from the
// template's initial data (a DLGINIT resource of the same id); IDOK and IDCANCEL
// reach OnOK and OnCancel, which end the dialog; closing the window is IDCANCEL.
#pragma once

#include "platform/window/wnd.h"

class CDialogEx : public CWnd {
 public:
  explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialogEx() override;

  // Creates the dialog and runs it until EndDialog; returns the value given
  // to EndDialog, or -1 when the dialog could not be created.
  INT_PTR DoModal();
  // Ends the modal run; the window is destroyed once its message returns.
  void EndDialog(int nResult);

  UINT GetTemplateId() const { return m_nIDTemplate; }
  // True between EndDialog and the end of DoModal.
  bool IsEnding() const { return m_bEnding; }

  // Returns TRUE to put the focus on the first control in tab order.
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  // Fills controls from the template's initial data; called by OnInitDialog.
  void ApplyInitialData();

 private:
  friend struct AfxWindowAccess;
  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;
  bool m_bEnding = false;
  INT_PTR m_nModalResult = -1;
};
