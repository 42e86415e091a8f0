// Profile functions on the real registry: numbers, texts and binary values round-trip, missing or
// mistyped values give the default, a null value deletes an entry and a null entry the section.
#include <gtest/gtest.h>

#include <vector>

#include "test_app.h"

namespace {

constexpr const wchar_t* kRoot = L"Software\\KrovelClasslibTestKey";

class classlib_profile : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
    app.SetRegistryKey(L"KrovelClasslibTestKey");
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }
  TestApp app;
};

TEST_F(classlib_profile, values_round_trip_under_the_application_key) {
  EXPECT_TRUE(app.WriteProfileInt(L"Files", L"Count", -5));
  EXPECT_TRUE(app.WriteProfileString(L"Files", L"LastFile", L"\\My Documents\\game.sna"));
  EXPECT_TRUE(app.WriteProfileString(L"Files", L"Empty", L""));
  const BYTE blob[] = {1, 2, 0, 255};
  EXPECT_TRUE(app.WriteProfileBinary(L"Files", L"Blob", blob, sizeof(blob)));

  EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Files", L"Count", 9)), -5);
  EXPECT_EQ(app.GetProfileString(L"Files", L"LastFile"), L"\\My Documents\\game.sna");
  EXPECT_EQ(app.GetProfileString(L"Files", L"Empty", L"default"), L"");
  std::vector<BYTE> read;
  EXPECT_TRUE(app.GetProfileBinary(L"Files", L"Blob", read));
  EXPECT_EQ(read, std::vector<BYTE>(blob, blob + sizeof(blob)));

  // Where they are: HKCU\Software\<registry key>\<application name>\<section>, with their types.
  DWORD number = 0, size = sizeof(number), type = 0;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\KrovelClasslibTestKey\\KrovelClasslibTest\\Files",
                         L"Count", RRF_RT_ANY, &type, &number, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(number, static_cast<DWORD>(-5));
  wchar_t text[64] = L"";
  size = sizeof(text);
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\KrovelClasslibTestKey\\KrovelClasslibTest\\Files",
                         L"LastFile", RRF_RT_ANY, &type, text, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, sizeof(L"\\My Documents\\game.sna")) << "stored with its terminating zero";
}

TEST_F(classlib_profile, missing_and_mistyped_values_give_the_default) {
  EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"game.sna", L"AllowKempston", -1)), -1);
  EXPECT_EQ(app.GetProfileString(L"Files", L"LastFile", L"none"), L"none");
  app.WriteProfileString(L"Files", L"Text", L"12");
  EXPECT_EQ(app.GetProfileInt(L"Files", L"Text", 3), 3u);
  app.WriteProfileInt(L"Files", L"Number", 12);
  EXPECT_EQ(app.GetProfileString(L"Files", L"Number", L"x"), L"x");
}

TEST_F(classlib_profile, null_value_deletes_entry_and_null_entry_deletes_section) {
  app.WriteProfileString(L"Files", L"LastFile", L"a.z80");
  app.WriteProfileInt(L"Files", L"Other", 1);
  EXPECT_TRUE(app.WriteProfileString(L"Files", L"LastFile", nullptr));
  EXPECT_EQ(app.GetProfileString(L"Files", L"LastFile", L"gone"), L"gone");
  EXPECT_EQ(app.GetProfileInt(L"Files", L"Other", 0), 1u);
  EXPECT_TRUE(app.WriteProfileString(L"Files", L"LastFile", nullptr)) << "deleting a missing value is fine";
  EXPECT_TRUE(app.WriteProfileString(L"Files", nullptr, nullptr));
  EXPECT_EQ(app.GetProfileInt(L"Files", L"Other", 0), 0u);
}

TEST_F(classlib_profile, without_registry_key_nothing_is_stored) {
  TestApp bare;  // the newest application object is the current one
  EXPECT_FALSE(bare.WriteProfileInt(L"Files", L"Count", 1));
  EXPECT_EQ(bare.GetProfileInt(L"Files", L"Count", 4), 4u);
  EXPECT_EQ(bare.GetAppRegistryKey(), nullptr);
}

}  // namespace
