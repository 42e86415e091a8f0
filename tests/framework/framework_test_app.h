// The application object of the framework tests: its own profile key (so the tests never touch
// the emulator's settings), message boxes recorded instead of shown, and registry helpers.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/classlib/win_app.h"

namespace framework_test {

inline constexpr const wchar_t* kRegistryKey = L"Veltrix.BV";
inline constexpr const wchar_t* kAppName = L"FrameworkTests";
// HKCU-relative path of the tests' settings record.
inline constexpr const wchar_t* kSettingsPath = L"Software\\Veltrix.BV\\FrameworkTests\\Settings";

// String resources of the test program (framework_test.rc).
inline constexpr UINT kStringHello = 7001;
inline constexpr UINT kStringMissing = 7999;

struct MessageBoxCall {
  std::wstring text;
  UINT type;
};

class TestApp : public CWinApp {
 public:
  TestApp();
  int DoMessageBox(const wchar_t* prompt, UINT type, UINT helpId) override;
  std::vector<MessageBoxCall> boxes;
};

TestApp& App();

// Removes the tests' settings record.
void ClearSettings();
// Value `name` of the tests' settings record: its type and data; false when absent.
bool ReadRawValue(const wchar_t* name, DWORD& type, std::vector<BYTE>& data);
// The number in DWORD value `name` of the record, or -1 when absent or not a DWORD.
long long ReadRawNumber(const wchar_t* name);
// The text in REG_SZ value `name`, or "<absent>".
std::wstring ReadRawText(const wchar_t* name);
// Writes a value into the record directly (the key is created when absent).
void WriteRawValue(const wchar_t* name, DWORD type, const void* data, DWORD bytes);
void WriteRawNumber(const wchar_t* name, DWORD value);
// Writes numbers "1".."n" with the given values (the rest of the record is cleared first).
void WriteRawRecord(const std::vector<DWORD>& values);

}  // namespace framework_test
