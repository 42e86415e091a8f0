// String resources, formatting and code-page conversion.
#include "platform/classlib/library_text.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

#include "platform/classlib/win_app.h"

bool AfxLoadString(UINT id, std::wstring& out) {
  out.clear();
  const wchar_t* text = nullptr;
  // With a zero buffer size LoadStringW hands out the resource text itself, which need not be
  // zero-terminated; its length is the result.
  int n = LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (n <= 0 || !text) return false;
  out.assign(text, static_cast<size_t>(n));
  return true;
}

std::wstring AfxLoadString(UINT id) {
  std::wstring s;
  AfxLoadString(id, s);
  return s;
}

std::string AfxLoadStringA(UINT id) { return AfxAnsiFromWide(AfxLoadString(id)); }

std::wstring AfxFormat(const wchar_t* format, ...) {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    va_list args;
    va_start(args, format);
    // The system's formatter: %s takes a wide string here, as %ls does.
    int n = _vsnwprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < buffer.size()) return std::wstring(buffer.data(), n);
    if (buffer.size() > (1u << 20)) return std::wstring();
    buffer.resize(buffer.size() * 4);
  }
}

std::wstring AfxWideFromAnsi(const std::string& text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string AfxAnsiFromWide(const std::wstring& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}
