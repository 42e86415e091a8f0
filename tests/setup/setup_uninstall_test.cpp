// Removal through an uninstall description: what it deletes, what it reports, and the
// descriptions it refuses to follow.
#include <windows.h>

#include "setup/install_step.h"
#include "setup/uninstall_step.h"
#include "setup_fixture.h"

using namespace setup_test;

namespace {

class setup_uninstall : public SetupDesktop {
 protected:
  void SetUp() override {
    SetupDesktop::SetUp();
    InstallFromFolder("APP", product, FALSE);
    WaitForManagerParameters();
    ASSERT_TRUE(capture.boxes.empty());
    ASSERT_TRUE(RegistryKeyExists(kEntryKey));
    ini = target + "\\uninstall.ini";
  }

  void WriteDescription(const std::string& key, const std::string& directory) {
    WritePrivateProfileStringA("Uninstall", "Key", key.c_str(), ini.c_str());
    WritePrivateProfileStringA("Uninstall", "Directory", directory.c_str(), ini.c_str());
  }

  std::string ini;
};

}  // namespace

TEST_F(setup_uninstall, removes_entry_and_folder_and_says_so) {
  Uninstall(ini);
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, "Veltrix Spectrum Emulator removed succesfully.");
  EXPECT_EQ(capture.boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
  EXPECT_FALSE(RegistryKeyExists(kEntryKey));
  EXPECT_FALSE(Exists(target));
}

TEST_F(setup_uninstall, subfolder_keeps_the_folder_and_asks_for_manual_removal) {
  ASSERT_TRUE(CreateDirectoryA((target + "\\saved games").c_str(), nullptr));
  Uninstall(ini);
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, "Cannot remove " + target + "\\.\nRemove directory manually.");
  EXPECT_FALSE(RegistryKeyExists(kEntryKey));
  EXPECT_FALSE(Exists(target + "\\krovel.exe"));
  EXPECT_TRUE(Exists(target + "\\saved games"));
}

TEST_F(setup_uninstall, missing_entry_is_reported_with_the_folder) {
  DeleteRegistryKey(kEntryKey);
  Uninstall(ini);
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text,
            "Cannot remove Veltrix Spectrum Emulator.\nRemove directory " + target + "\\ manually.");
  EXPECT_TRUE(Exists(target + "\\krovel.exe"));
}

// Descriptions this program did not write: nothing is deleted, "Removal failed" is shown.
TEST_F(setup_uninstall, refuses_descriptions_it_did_not_write) {
  const std::string elsewhere = services;  // holds CEAPPMGR.EXE
  // Another folder of the very name the program's folder has, with a file of its own.
  MakeFreshFolder(TestPath("other place"));
  const std::string sameName = TestPath("other place") + "\\Spectrum Emulator";
  CreateDirectoryA(sameName.c_str(), nullptr);
  ASSERT_TRUE(WriteTextFile(sameName + "\\keep.txt", "not setup's"));
  const std::string otherKey = "Software\\Microsoft\\Windows\\CurrentVersion\\UnInstall\\Other Program";
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, otherKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(k);
  struct Case {
    const char* what;
    std::string key;
    std::string directory;
  } cases[] = {
      {"no directory", "Veltrix Spectrum Emulator", ""},
      {"no key", "", target + "\\"},
      {"another program's entry", "Other Program", target + "\\"},
      {"another folder", "Veltrix Spectrum Emulator", elsewhere},
      {"a folder above, by dots", "Veltrix Spectrum Emulator", target + "\\..\\"},
      {"games entry for the program folder", "Veltrix Spectrum Emulator(GAMES)", target + "\\"},
      {"another folder of the same name", "Veltrix Spectrum Emulator", sameName + "\\"},
  };
  for (const Case& c : cases) {
    WriteDescription(c.key, c.directory);
    capture.boxes.clear();
    Uninstall(ini);
    ASSERT_EQ(capture.boxes.size(), 1u) << c.what;
    EXPECT_EQ(capture.boxes[0].text, "Removal failed") << c.what;
    EXPECT_TRUE(RegistryKeyExists(kEntryKey)) << c.what;
    EXPECT_TRUE(RegistryKeyExists(otherKey)) << c.what;
    EXPECT_TRUE(Exists(target + "\\krovel.exe")) << c.what;
    EXPECT_TRUE(Exists(services + "CEAPPMGR.EXE")) << c.what;
    EXPECT_TRUE(Exists(sameName + "\\keep.txt")) << c.what;
  }
  DeleteRegistryKey(otherKey);
  RemoveTree(TestPath("other place"));

  // A description in some other folder naming that folder.
  const std::string strayIni = services + "uninstall.ini";
  WritePrivateProfileStringA("Uninstall", "Key", "Veltrix Spectrum Emulator", strayIni.c_str());
  WritePrivateProfileStringA("Uninstall", "Directory", services.c_str(), strayIni.c_str());
  capture.boxes.clear();
  Uninstall(strayIni);
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, "Removal failed");
  EXPECT_TRUE(Exists(services + "CEAPPMGR.EXE"));
}

TEST_F(setup_uninstall, missing_description_file_fails_cleanly) {
  Uninstall(services + "no such file.ini");
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, "Removal failed");
  EXPECT_TRUE(RegistryKeyExists(kEntryKey));
}
