// SettingsStream: numbered values in writing order, texts as length + value, the count in "0",
// a writing pass replacing the whole record, and reads of missing or junk values.
#include <gtest/gtest.h>

#include "framework/settings_stream.h"
#include "tests/framework/framework_test_app.h"

using namespace framework_test;

namespace {

class settings_stream : public ::testing::Test {
 protected:
  void SetUp() override { ClearSettings(); }
  void TearDown() override { ClearSettings(); }
};

}  // namespace

TEST_F(settings_stream, values_are_numbered_in_writing_order) {
  {
    SettingsStream s;
    ASSERT_TRUE(s.HasKey());
    s.WriteNumber(100);
    s.WriteText(L"Arial");
    s.WriteText(L"");
    s.WriteNumber(0xFFFFFFE8);  // -24
    s.WriteText(L"\\Games\\");
  }
  struct Expected {
    const wchar_t* name;
    long long number;
    const wchar_t* text;
  } table[] = {
      {L"1", 100, nullptr},        {L"2", 6, nullptr}, {L"3", -1, L"Arial"},     {L"4", 0, nullptr},
      {L"5", 0xFFFFFFE8, nullptr}, {L"6", 8, nullptr}, {L"7", -1, L"\\Games\\"}, {L"0", 7, nullptr},
  };
  for (const auto& e : table) {
    if (e.text)
      EXPECT_EQ(ReadRawText(e.name), e.text) << "value " << e.name;
    else
      EXPECT_EQ(ReadRawNumber(e.name), e.number) << "value " << e.name;
  }
  EXPECT_EQ(ReadRawNumber(L"8"), -1);

  SettingsStream r;
  EXPECT_EQ(r.ReadNumber(), 100u);
  EXPECT_EQ(r.ReadText(), L"Arial");
  EXPECT_EQ(r.ReadText(), L"");
  EXPECT_EQ(static_cast<int>(r.ReadNumber()), -24);
  EXPECT_EQ(r.ReadText(), L"\\Games\\");
  EXPECT_EQ(r.GetCount(), 7);
  EXPECT_EQ(r.ReadNumber(), 0u);  // past the record
  EXPECT_EQ(r.ReadText(), L"");
  r.Close();
  EXPECT_EQ(ReadRawNumber(L"0"), 9);  // a reading pass stores its own count
}

TEST_F(settings_stream, the_default_stream_uses_the_applications_profile_key) {
  {
    SettingsStream s;
    s.WriteNumber(42);
  }
  EXPECT_EQ(ReadRawNumber(L"1"), 42);
  HKEY app = App().GetAppRegistryKey();
  ASSERT_NE(app, nullptr);
  {
    SettingsStream s(app, L"Settings");
    EXPECT_EQ(s.ReadNumber(), 42u);
  }
  RegCloseKey(app);
}

TEST_F(settings_stream, a_writing_pass_leaves_no_value_of_a_longer_record) {
  WriteRawRecord({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  HKEY sub = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, (std::wstring(kSettingsPath) + L"\\Old").c_str(), 0, nullptr, 0, KEY_WRITE,
                  nullptr, &sub, nullptr);
  if (sub) RegCloseKey(sub);
  {
    SettingsStream s;
    EXPECT_EQ(s.ReadNumber(), 1u);  // reading first does not clear
    s.WriteNumber(77);
    s.WriteNumber(78);
  }
  // The write after one read is value 2: the pass counts on from where it is.
  EXPECT_EQ(ReadRawNumber(L"1"), -1);
  EXPECT_EQ(ReadRawNumber(L"2"), 77);
  EXPECT_EQ(ReadRawNumber(L"3"), 78);
  for (int i = 4; i <= 10; ++i) EXPECT_EQ(ReadRawNumber(std::to_wstring(i).c_str()), -1) << i;
  EXPECT_EQ(ReadRawNumber(L"0"), 3);
  HKEY old = nullptr;
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, (std::wstring(kSettingsPath) + L"\\Old").c_str(), 0, KEY_READ, &old),
            ERROR_SUCCESS);
  if (old) RegCloseKey(old);
}

TEST_F(settings_stream, first_start_reads_zeros_and_empty_texts) {
  SettingsStream s;
  EXPECT_EQ(s.ReadNumber(), 0u);
  EXPECT_EQ(s.ReadText(), L"");
  EXPECT_EQ(s.ReadNumber(), 0u);
  s.Close();
  EXPECT_EQ(ReadRawNumber(L"0"), 3);
  s.Close();  // a second close changes nothing
  EXPECT_EQ(ReadRawNumber(L"0"), 3);
}

TEST_F(settings_stream, junk_values_read_safely) {
  const wchar_t longText[] = L"abcdefgh";
  WriteRawNumber(L"1", 4);  // says 3 characters, the value holds 8
  WriteRawValue(L"2", REG_SZ, longText, sizeof longText);
  WriteRawNumber(L"3", 1000000000);  // says a huge text, the value holds 2 characters
  WriteRawValue(L"4", REG_SZ, L"xy", 6);
  WriteRawValue(L"5", REG_SZ, L"AB", 6);  // a number stored as text: its first 4 bytes
  const BYTE two[] = {0x34, 0x12};
  WriteRawValue(L"6", REG_BINARY, two, 2);  // short data
  WriteRawNumber(L"7", 5);                  // a text whose value is missing
  const wchar_t unterminated[] = {L'p', L'q'};
  WriteRawNumber(L"9", 10);
  WriteRawValue(L"10", REG_SZ, unterminated, sizeof unterminated);

  SettingsStream s;
  EXPECT_EQ(s.ReadText(), L"abc");
  EXPECT_EQ(s.ReadText(), L"xy");
  EXPECT_EQ(s.ReadNumber(), 0x00420041u);
  EXPECT_EQ(s.ReadNumber(), 0x1234u);
  EXPECT_EQ(s.ReadText(), L"");
  EXPECT_EQ(s.ReadText(), L"pq");
}

TEST_F(settings_stream, without_a_key_reads_give_defaults_and_writes_are_lost) {
  SettingsStream s(nullptr, L"Settings");
  EXPECT_FALSE(s.HasKey());
  s.WriteNumber(5);
  s.WriteText(L"lost");
  EXPECT_EQ(s.ReadNumber(), 0u);
  EXPECT_EQ(s.ReadText(), L"");
  s.Close();
}
