// Numeric edits: the character filters of each kind, the clamped integer and float readings,
// and showing the value.
#include "framework/numeric_edit.h"

#include <cwchar>
#include <cwctype>

#include "platform/classlib/library_text.h"

IMPLEMENT_DYNAMIC(CNumericEdit, CEdit)
IMPLEMENT_DYNAMIC(CFloatEdit, CNumericEdit)
IMPLEMENT_DYNAMIC(CIntegerEdit, CNumericEdit)
IMPLEMENT_DYNAMIC(CCardinalEdit, CNumericEdit)

BEGIN_MESSAGE_MAP(CNumericEdit, CEdit)
  ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

constexpr wchar_t kBackspace = 8;

wchar_t LocaleSeparator() {
  wchar_t text[8] = L"";
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, 8) > 1 && text[0]) return text[0];
  return L'.';
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

CNumericEdit::CNumericEdit() : m_chSeparator(LocaleSeparator()) {}

std::wstring CNumericEdit::TrimmedText() const {
  std::wstring text = m_hWnd ? GetWindowText() : std::wstring();
  size_t first = 0;
  while (first < text.size() && std::iswspace(text[first])) ++first;
  size_t last = text.size();
  while (last > first && std::iswspace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

void CNumericEdit::GetFloat(float&, std::wstring&) {}

void CNumericEdit::GetInt(int& value, std::wstring& text) {
  text = TrimmedText();
  // The leading number; out-of-range texts saturate before the bounds apply.
  long long v = std::wcstoll(text.c_str(), nullptr, 10);
  if (v < m_nMin) v = m_nMin;
  if (v > m_nMax) v = m_nMax;
  value = static_cast<int>(v);
  text = AfxFormat(L"%d", value);
}

void CNumericEdit::FloatParse(float& value, std::wstring& text) const {
  text = TrimmedText();
  value = static_cast<float>(std::wcstod(text.c_str(), nullptr));
  text = AfxFormat(L"%f", static_cast<double>(value));
}

void CNumericEdit::ShowValue() {
  if (m_hWnd) SetWindowText(AfxFormat(L"%d", m_nValue));
}

bool CNumericEdit::Accepts(wchar_t c) const {
  return c == kBackspace || c == L'-' || IsDigit(c) || c == m_chSeparator;
}

bool CNumericEdit::AcceptsSignedNumberChar(wchar_t c, bool separatorAllowed) const {
  if (c == kBackspace || IsDigit(c)) return true;
  const std::wstring text = m_hWnd ? GetWindowText() : std::wstring();
  if (c == L'-') {
    int start = 0, end = 0;
    GetSel(start, end);
    return start == 0 && text.find(L'-') == std::wstring::npos;
  }
  if (c == m_chSeparator) return separatorAllowed && text.find(m_chSeparator) == std::wstring::npos;
  return false;
}

void CNumericEdit::OnChar(UINT key, UINT, UINT) {
  if (Accepts(static_cast<wchar_t>(key))) Default();
}

void CFloatEdit::GetFloat(float& value, std::wstring& text) { FloatParse(value, text); }

void CFloatEdit::ShowValue() {
  if (m_hWnd) SetWindowText(AfxFormat(L"%f", static_cast<double>(m_fValue)));
}

bool CFloatEdit::Accepts(wchar_t c) const { return AcceptsSignedNumberChar(c, true); }

void CIntegerEdit::GetFloat(float& value, std::wstring& text) { FloatParse(value, text); }

bool CIntegerEdit::Accepts(wchar_t c) const { return AcceptsSignedNumberChar(c, false); }

void CCardinalEdit::GetFloat(float& value, std::wstring& text) { FloatParse(value, text); }

bool CCardinalEdit::Accepts(wchar_t c) const { return c != L'-' && AcceptsSignedNumberChar(c, false); }
