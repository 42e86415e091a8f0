// The setup test fixture: a throw-away desktop in the test folder and the prefix's registry.
#include "setup_fixture.h"

#include <shellapi.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "setup/app_manager.h"
#include "setup/setup_message_box.h"

namespace setup_test {

namespace {

BoxCapture* g_capture = nullptr;

int CaptureBox(const std::string& text, UINT type) {
  g_capture->boxes.push_back({text, type});
  if (g_capture->answers.empty()) return IDOK;
  const int answer = g_capture->answers.front();
  g_capture->answers.pop_front();
  return answer;
}

std::string Backslashed(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

}  // namespace

BoxCapture::BoxCapture() {
  g_capture = this;
  SetSetupMessageBoxHook(CaptureBox);
}

BoxCapture::~BoxCapture() {
  SetSetupMessageBoxHook(nullptr);
  g_capture = nullptr;
}

std::string TestPath(const std::string& name) { return Backslashed(KROVEL_TEST_TMP) + "\\" + name; }

void RemoveTree(const std::string& path) {
  if (!Exists(path)) return;
  const std::string from = path + std::string(2, '\0');
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  SHFileOperationA(&op);
}

void MakeFreshFolder(const std::string& folder) {
  RemoveTree(folder);
  CreateDirectoryA(folder.c_str(), nullptr);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool WaitUntilExists(const std::string& path) {
  const DWORD start = GetTickCount();
  while (!Exists(path)) {
    if (GetTickCount() - start > 15000) return false;
    Sleep(50);
  }
  return true;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void SetAppPathsValue(const std::string* value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppManagerKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  if (value)
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                   static_cast<DWORD>(value->size() + 1));
  else
    RegDeleteValueA(key, nullptr);
  RegCloseKey(key);
}

bool ReadRegistryString(const std::string& key, const char* name, std::string& out) {
  char buffer[1024] = {};
  DWORD size = sizeof buffer - 1;
  DWORD type = 0;
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  const LONG rc = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(k);
  if (rc != ERROR_SUCCESS || type != REG_SZ) return false;
  out = buffer;
  return true;
}

bool RegistryKeyExists(const std::string& key) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

void DeleteRegistryKey(const std::string& key) { RegDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str()); }

void SetupDesktop::SetUp() {
  services = TestPath("services") + "\\";
  product = TestPath("product") + "\\";
  target = services + "Spectrum Emulator";
  managerRecord = services + "appmgr-parameters.txt";
  MakeFreshFolder(TestPath("services"));
  MakeFreshFolder(TestPath("product"));
  ASSERT_TRUE(CopyFileA(Backslashed(KROVEL_SETUP_STANDIN).c_str(), (services + "CEAPPMGR.EXE").c_str(), FALSE));
  ASSERT_TRUE(WriteTextFile(product + "setup.ini", "[Apps]\r\n"));
  ASSERT_TRUE(WriteTextFile(product + "krovel.exe", "program"));
  ASSERT_TRUE(WriteTextFile(product + "spectrum.rom", std::string(16384, '\x55')));
  SetFileAttributesA((product + "spectrum.rom").c_str(), FILE_ATTRIBUTE_READONLY);
  const std::string manager = services + "CEAPPMGR.EXE";
  SetAppPathsValue(&manager);
  DeleteRegistryKey(kEntryKey);
}

void SetupDesktop::TearDown() {
  SetFileAttributesA((product + "spectrum.rom").c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesA((target + "\\spectrum.rom").c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveTree(TestPath("services"));
  RemoveTree(TestPath("product"));
  DeleteRegistryKey(kEntryKey);
  SetAppPathsValue(nullptr);  // later programs of the session must not find the stand-in
}

std::string SetupDesktop::WaitForManagerParameters(DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  while (!Exists(managerRecord)) {
    if (GetTickCount() - start > timeoutMs) return "<the application manager was not started>";
    Sleep(50);
  }
  return ReadTextFile(managerRecord);
}

}  // namespace setup_test
