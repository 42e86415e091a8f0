// CDialog: dialogs from dialog resources. DoModal makes the dialog without the system's modal
// loop and runs the library's (RunModalLoop), which sends WM_KICKIDLE with its idle count while
// the queue is empty; the owner is disabled meanwhile. Data exchange: DoDataExchange with the
// DDX_/DDV_ functions of data_exchange.h, run by UpdateData.
#pragma once

#include "platform/classlib/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);

  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;  // the owner; null: the application's main window

  // Runs the dialog modally; IDOK, IDCANCEL or what EndDialog was given, -1 when the dialog could
  // not be made.
  virtual INT_PTR DoModal();
  // Modeless creation.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  void EndDialog(int result);

  // Overridables.
  virtual BOOL OnInitDialog();  // UpdateData(FALSE); true lets the dialog give the focus
  virtual void OnOK();          // UpdateData(TRUE), then EndDialog(IDOK)
  virtual void OnCancel();      // EndDialog(IDCANCEL)
  virtual void DoDataExchange(CDataExchange*) {}

  // Runs DoDataExchange: save true reads the controls into the members (false when a check
  // failed), false writes the members into the controls.
  BOOL UpdateData(BOOL save = TRUE);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // The dialog's template from the resources; null when there is none.
  const DLGTEMPLATE* LoadTemplate() const;
  HWND CreateFromTemplate(HWND owner);
  DECLARE_MESSAGE_MAP()

 private:
  void HandleOK() { OnOK(); }
  void HandleCancel() { OnCancel(); }
};
