// The tests' application object and direct access to their settings record in the registry.
#include "tests/framework/framework_test_app.h"

namespace framework_test {

TestApp::TestApp() : CWinApp(kAppName) { SetRegistryKey(kRegistryKey); }

int TestApp::DoMessageBox(const wchar_t* prompt, UINT type, UINT) {
  boxes.push_back({prompt ? prompt : L"", type});
  return IDOK;
}

namespace {
TestApp theApp;
}

TestApp& App() { return theApp; }

void ClearSettings() { RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsPath); }

bool ReadRawValue(const wchar_t* name, DWORD& type, std::vector<BYTE>& data) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  bool ok = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
  if (ok) {
    data.assign(size, 0);
    ok = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return ok;
}

long long ReadRawNumber(const wchar_t* name) {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!ReadRawValue(name, type, data) || type != REG_DWORD || data.size() != 4) return -1;
  DWORD v;
  memcpy(&v, data.data(), 4);
  return v;
}

std::wstring ReadRawText(const wchar_t* name) {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!ReadRawValue(name, type, data) || type != REG_SZ) return L"<absent>";
  std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
  if (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

void WriteRawValue(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes);
  RegCloseKey(key);
}

void WriteRawNumber(const wchar_t* name, DWORD value) { WriteRawValue(name, REG_DWORD, &value, sizeof value); }

void WriteRawRecord(const std::vector<DWORD>& values) {
  ClearSettings();
  for (size_t i = 0; i < values.size(); ++i) WriteRawNumber(std::to_wstring(i + 1).c_str(), values[i]);
}

}  // namespace framework_test
