// Property sheets and their pages, modal and in wizard mode. The sheet is made modeless and run
// by the library's modal loop (so WM_KICKIDLE reaches the sheet window as in dialogs); DoModal
// returns IDOK after OK, ID_WIZFINISH after Finish, IDCANCEL otherwise. Pages exchange data
// when they are left (OnKillActive) and hear OnOK for OK; a page refusing to be left keeps the
// sheet open.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "platform/classlib/dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  // captionId 0: the caption of the dialog resource.
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);

  PROPSHEETPAGEW m_psp{};  // flags the program may add to; the rest is filled by the sheet
  std::wstring m_strCaption;
  CPropertySheet* GetSheet() const { return m_pSheet; }

  // Overridables (the notifications of the sheet).
  virtual BOOL OnSetActive();      // true accepts; reloads the controls on later activations
  virtual BOOL OnKillActive();     // UpdateData(TRUE): false keeps the page
  virtual BOOL OnApply();          // OnOK(); true
  virtual void OnReset();          // OnCancel()
  virtual BOOL OnQueryCancel();    // true lets the sheet cancel
  virtual LRESULT OnWizardBack();  // 0 goes back, -1 stays, or the dialog id of a page
  virtual LRESULT OnWizardNext();  // likewise
  virtual BOOL OnWizardFinish();   // true finishes
  void OnOK() override {}
  void OnCancel() override {}
  INT_PTR DoModal() override { return -1; }  // pages run inside a sheet only

  void SetModified(BOOL changed = TRUE);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }  // the sheet does the dialog keys

 private:
  friend class CPropertySheet;
  static INT_PTR CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  CPropertySheet* m_pSheet = nullptr;
  BOOL m_bFirstSetActive = TRUE;
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  CPropertySheet(const wchar_t* caption, CWnd* parent = nullptr, UINT selectPage = 0);

  PROPSHEETHEADERW m_psh{};  // dwFlags may be added to (PSH_NOAPPLYNOW, ...); the rest is filled by DoModal
  std::wstring m_strCaption;
  CWnd* m_pParentWnd = nullptr;

  void AddPage(CPropertyPage* page);  // the caller keeps the page alive while the sheet runs
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);

  void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
  BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
  void SetWizardButtons(DWORD flags);       // PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH, PSWIZB_DISABLEDFINISH
  void SetFinishText(const wchar_t* text);  // shows the Finish button with this text
  BOOL PressButton(int button);             // PSBTN_OK, PSBTN_CANCEL, PSBTN_NEXT, ...; posted

  virtual INT_PTR DoModal();
  // After the sheet window exists, before it is shown (so it may place the sheet) and runs.
  virtual BOOL OnInitDialog() { return TRUE; }
  void EndDialog(int result);

  BOOL ContinueModal() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  friend class CPropertyPage;
  static int CALLBACK SheetCallback(HWND hwnd, UINT message, LPARAM lParam);
  std::vector<CPropertyPage*> m_pages;
  UINT m_nStartPage = 0;
};

// DoModal's result after Finish.
inline constexpr int ID_WIZFINISH = 0x3025;
