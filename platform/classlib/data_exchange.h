// Dialog data exchange: DoDataExchange calls these for each control. When saving, a failed check
// tells the user, puts the focus on the control and ends the exchange (UpdateData returns false).
#pragma once

#include <windows.h>

#include <string>

class CWnd;

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  BOOL m_bSaveAndValidate;  // true: controls -> members
  CWnd* m_pDlgWnd;

  // The control `id` of the dialog, remembered as the one a failure refers to.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Focus to the last prepared control (its text selected for edits), then CUserException.
  [[noreturn]] void Fail();

 private:
  HWND m_hWndLastControl = nullptr;
  bool m_bEditLastControl = false;
};

// Check box: 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value);
// Radio group that begins with control `id` (which has the group style) and runs up to the next
// control with the group style: the index of the checked button, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& index);
void DDX_Text(CDataExchange* dx, int id, std::wstring& value);
// Decimal number; saving text that is not a number fails with a message.
void DDX_Text(CDataExchange* dx, int id, int& value);
// Saving: more than maxChars characters fails with a message (the control keeps the focus).
void DDV_MaxChars(CDataExchange* dx, const std::wstring& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
