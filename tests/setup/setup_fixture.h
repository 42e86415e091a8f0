// Shared by setup's Wine tests: captured message boxes, test folders in 8-bit Windows form, and a
// desktop with a stand-in application manager registered under App Paths.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace setup_test {

struct ShownBox {
  std::string text;
  UINT type;
};

// Captures every box of setup while it lives; each box is answered from `answers` (IDOK when none
// are left).
class BoxCapture {
 public:
  BoxCapture();
  ~BoxCapture();
  std::vector<ShownBox> boxes;
  std::deque<int> answers;
};

// KROVEL_TEST_TMP + "\" + name as a backslashed path, made fresh (emptied) by MakeFreshFolder.
std::string TestPath(const std::string& name);
void MakeFreshFolder(const std::string& folder);
void RemoveTree(const std::string& path);
bool Exists(const std::string& path);
// Waits (up to 15 s) for a file another process writes.
bool WaitUntilExists(const std::string& path);
bool WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);

// Registry helpers under HKEY_LOCAL_MACHINE.
void SetAppPathsValue(const std::string* value);  // null removes the value
bool ReadRegistryString(const std::string& key, const char* name, std::string& out);
bool RegistryKeyExists(const std::string& key);
void DeleteRegistryKey(const std::string& key);

// A desktop with Windows CE Services in <tmp>\services\ (the stand-in copied there as CEAPPMGR.EXE)
// and a product folder <tmp>\product\ with three files, one of them read-only.
class SetupDesktop : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The stand-in's record of its parameters; waits for it (the shell starts it asynchronously).
  std::string WaitForManagerParameters(DWORD timeoutMs = 15000);

  std::string services;  // ends with a backslash
  std::string product;   // ends with a backslash
  std::string target;    // services + "Spectrum Emulator"
  std::string managerRecord;
  BoxCapture capture;
};

inline const char* kEntryKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\UnInstall\\Veltrix Spectrum Emulator";

}  // namespace setup_test
