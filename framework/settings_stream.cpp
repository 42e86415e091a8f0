// The settings record on the registry: one value per number or text, named by its position.
#include "framework/settings_stream.h"

#include <vector>

#include "platform/classlib/win_app.h"

namespace {

// A text longer than this in the record is registry junk: the value is read whole, but the text kept
// is cut to this many characters.
constexpr DWORD kMaxTextChars = 32768;

// The whole data of value `name`, or false when it cannot be read.
bool QueryValue(HKEY key, const wchar_t* name, std::vector<BYTE>& data) {
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
  data.assign(size, 0);
  if (size == 0) return true;
  LONG rc = RegQueryValueExW(key, name, nullptr, nullptr, data.data(), &size);
  if (rc != ERROR_SUCCESS) return false;
  data.resize(size);
  return true;
}

}  // namespace

SettingsStream::SettingsStream() {
  HKEY appKey = AfxGetApp() ? AfxGetApp()->GetAppRegistryKey() : nullptr;
  if (appKey) {
    Open(appKey, kSubkey);
    RegCloseKey(appKey);
  }
  m_subkey = kSubkey;
}

SettingsStream::SettingsStream(HKEY parent, const wchar_t* subkey) {
  if (parent) Open(parent, subkey);
  m_subkey = subkey;
}

SettingsStream::~SettingsStream() { Close(); }

void SettingsStream::Open(HKEY parent, const wchar_t* subkey) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(parent, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                      nullptr) == ERROR_SUCCESS)
    m_key = key;
}

void SettingsStream::Close() {
  if (!m_key) return;
  DWORD count = static_cast<DWORD>(m_count);
  RegSetValueExW(m_key, L"0", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
  RegCloseKey(m_key);
  m_key = nullptr;
}

void SettingsStream::NextName() {
  ++m_count;
  m_valueName = std::to_wstring(m_count);
}

void SettingsStream::ClearOnce() {
  if (m_cleared) return;
  m_cleared = true;
  // Removes every value and subkey of the open key: the key itself is the one the pass writes to.
  if (m_key) RegDeleteTreeW(m_key, nullptr);
}

void SettingsStream::WriteNumber(DWORD value) {
  ClearOnce();
  NextName();
  if (m_key)
    RegSetValueExW(m_key, m_valueName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void SettingsStream::WriteText(const std::wstring& text) {
  // The record stores the text up to its first zero, as a zero-terminated string would.
  const std::wstring stored(text.c_str());
  if (stored.empty()) {
    WriteNumber(0);
    return;
  }
  WriteNumber(static_cast<DWORD>(stored.size() + 1));
  NextName();
  if (m_key)
    RegSetValueExW(m_key, m_valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(stored.c_str()),
                   static_cast<DWORD>((stored.size() + 1) * sizeof(wchar_t)));
}

DWORD SettingsStream::ReadNumber() {
  NextName();
  std::vector<BYTE> data;
  if (!m_key || !QueryValue(m_key, m_valueName.c_str(), data)) return 0;
  DWORD value = 0;
  for (size_t i = 0; i < data.size() && i < sizeof value; ++i) value |= DWORD(data[i]) << (8 * i);
  return value;
}

std::wstring SettingsStream::ReadText() {
  DWORD n = ReadNumber();
  if (n == 0) return std::wstring();
  NextName();
  std::vector<BYTE> data;
  if (!m_key || !QueryValue(m_key, m_valueName.c_str(), data)) return std::wstring();
  // At most n characters including the terminating zero, and never past the stored data.
  size_t chars = data.size() / sizeof(wchar_t);
  size_t limit = (n < kMaxTextChars ? n : kMaxTextChars) - 1;
  if (chars > limit) chars = limit;
  std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), chars);
  return std::wstring(text.c_str());  // up to the first zero
}
