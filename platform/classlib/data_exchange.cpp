// Data exchange between dialog controls and members, with the length and range checks.
#include "platform/classlib/data_exchange.h"

#include <cwchar>
#include <cwctype>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/library_text.h"
#include "platform/classlib/win_app.h"
#include "platform/classlib/wnd.h"

HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  m_hWndLastControl = control;
  m_bEditLastControl = false;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  m_bEditLastControl = true;
  return control;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl) {
    ::SendMessageW(m_pDlgWnd->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hWndLastControl), TRUE);
    if (m_bEditLastControl) ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
  else
    ::SendMessageW(control, BM_SETCHECK,
                   value == 1 ? BST_CHECKED : (value == 2 ? BST_INDETERMINATE : BST_UNCHECKED), 0);
}

namespace {
bool IsRadioButton(HWND h) { return (::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0; }
}  // namespace

void DDX_Radio(CDataExchange* dx, int id, int& index) {
  HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  if (dx->m_bSaveAndValidate) index = -1;
  int i = 0;
  for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (h != first && (::GetWindowLongPtrW(h, GWL_STYLE) & WS_GROUP)) break;
    if (!IsRadioButton(h)) continue;
    if (dx->m_bSaveAndValidate) {
      if (index == -1 && ::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED) index = i;
    } else {
      ::SendMessageW(h, BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++i;
  }
}

void DDX_Text(CDataExchange* dx, int id, std::wstring& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) {
    int n = ::GetWindowTextLengthW(control);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    int got = ::GetWindowTextW(control, s.data(), n + 1);
    s.resize(got > 0 ? static_cast<size_t>(got) : 0);
    value = s;
  } else {
    ::SetWindowTextW(control, value.c_str());
  }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    ::SetWindowTextW(control, AfxFormat(L"%d", value).c_str());
    return;
  }
  wchar_t text[64] = L"";
  ::GetWindowTextW(control, text, 64);
  const wchar_t* p = text;
  while (iswspace(*p)) ++p;
  wchar_t* end = nullptr;
  long v = wcstol(p, &end, 10);
  while (end && iswspace(*end)) ++end;
  if (end == p || (end && *end)) {
    AfxMessageBox(kTextParseInt, MB_ICONEXCLAMATION);
    dx->Fail();
  }
  value = static_cast<int>(v);
}

void DDV_MaxChars(CDataExchange* dx, const std::wstring& value, int maxChars) {
  if (!dx->m_bSaveAndValidate || static_cast<int>(value.size()) <= maxChars) return;
  AfxMessageBox(AfxFormat(kTextMaxChars, maxChars), MB_ICONEXCLAMATION);
  dx->Fail();
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (!dx->m_bSaveAndValidate || (value >= minValue && value <= maxValue)) return;
  AfxMessageBox(AfxFormat(L"Please enter an integer between %d and %d.", minValue, maxValue), MB_ICONEXCLAMATION);
  dx->Fail();
}
