// The application's profile on the registry: HKEY_CURRENT_USER\Software\<registry key>\<profile
// name>\<section>, values of type REG_DWORD (numbers), REG_SZ (texts) and REG_BINARY.
#include <vector>

#include "platform/classlib/library_text.h"
#include "platform/classlib/win_app.h"

void CWinApp::SetRegistryKey(const wchar_t* key) {
  m_strRegistryKey = key ? key : L"";
  m_strProfileName = m_strAppName;
}

void CWinApp::SetRegistryKey(UINT stringId) { SetRegistryKey(AfxLoadString(stringId).c_str()); }

HKEY CWinApp::GetAppRegistryKey() {
  if (m_strRegistryKey.empty() || m_strProfileName.empty()) return nullptr;
  std::wstring path = L"Software\\" + m_strRegistryKey + L"\\" + m_strProfileName;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

HKEY CWinApp::GetSectionKey(const wchar_t* section) {
  HKEY app = GetAppRegistryKey();
  if (!app) return nullptr;
  HKEY key = nullptr;
  LONG rc = RegCreateKeyExW(app, section ? section : L"", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
  RegCloseKey(app);
  return rc == ERROR_SUCCESS ? key : nullptr;
}

namespace {

// Reads do not create keys: a section that was never written stays absent.
HKEY OpenSectionForReading(const std::wstring& registryKey, const std::wstring& profile, const wchar_t* section) {
  if (registryKey.empty() || profile.empty()) return nullptr;
  std::wstring path = L"Software\\" + registryKey + L"\\" + profile + L"\\" + (section ? section : L"");
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

}  // namespace

UINT CWinApp::GetProfileInt(const wchar_t* section, const wchar_t* entry, int defaultValue) {
  HKEY key = OpenSectionForReading(m_strRegistryKey, m_strProfileName, section);
  if (!key) return static_cast<UINT>(defaultValue);
  DWORD type = 0, value = 0, size = sizeof(value);
  LONG rc = RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value)) return static_cast<UINT>(defaultValue);
  return value;
}

BOOL CWinApp::WriteProfileInt(const wchar_t* section, const wchar_t* entry, int value) {
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  DWORD v = static_cast<DWORD>(value);
  LONG rc = RegSetValueExW(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof(v));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

std::wstring CWinApp::GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue) {
  std::wstring fallback = defaultValue ? defaultValue : L"";
  HKEY key = OpenSectionForReading(m_strRegistryKey, m_strProfileName, section);
  if (!key) return fallback;
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size);
  if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
    RegCloseKey(key);
    return fallback;
  }
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  rc = RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return fallback;
  // The stored text need not carry its terminating zero.
  buffer.back() = L'\0';
  return std::wstring(buffer.data());
}

BOOL CWinApp::WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) {
  if (!entry) {
    HKEY app = GetAppRegistryKey();
    if (!app) return FALSE;
    LONG rc = RegDeleteTreeW(app, section);
    RegCloseKey(app);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
  }
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  LONG rc;
  if (!value) {
    rc = RegDeleteValueW(key, entry);
    if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_SUCCESS;
  } else {
    std::wstring text = value;
    rc = RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(const wchar_t* section, const wchar_t* entry, std::vector<BYTE>& data) {
  data.clear();
  HKEY key = OpenSectionForReading(m_strRegistryKey, m_strProfileName, section);
  if (!key) return FALSE;
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size);
  if (rc == ERROR_SUCCESS && type == REG_BINARY) {
    data.resize(size);
    rc = RegQueryValueExW(key, entry, nullptr, &type, data.data(), &size);
    data.resize(rc == ERROR_SUCCESS ? size : 0);
  } else {
    rc = ERROR_INVALID_DATA;
  }
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileBinary(const wchar_t* section, const wchar_t* entry, const void* data, UINT bytes) {
  HKEY key = GetSectionKey(section);
  if (!key) return FALSE;
  LONG rc = RegSetValueExW(key, entry, 0, REG_BINARY, static_cast<const BYTE*>(data), bytes);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}
