// The settings record and the per-file sections: what a closed emulator leaves in the registry,
// value by value, what a start reads back, and the per-file joystick and key settings.
#include <gtest/gtest.h>

#include "app/app_container.h"
#include "app/applicationwide_model.h"
#include "app/peripheral.h"
#include "app/spectrum_app.h"
#include "tests/app/app_test_support.h"

using namespace krovel::apptest;

namespace {

void SetRecordNumber(int index, DWORD value)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Veltrix.BV\\Spectrum\\Settings", 0, nullptr, 0, KEY_WRITE, nullptr,
                    &key, nullptr);
    const std::wstring name = std::to_wstring(index);
    RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

void SetRecordText(int index, const std::wstring& text)
{
    SetRecordNumber(index, static_cast<DWORD>(text.size() + 1));
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Veltrix.BV\\Spectrum\\Settings", 0, nullptr, 0, KEY_WRITE, nullptr,
                    &key, nullptr);
    const std::wstring name = std::to_wstring(index + 1);
    RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

}  // namespace

TEST(settings_record, first_start_writes_the_record_in_its_order)
{
    ClearEmulatorRegistry();
    {
        InProcessEmulator emulator;
        ASSERT_TRUE(emulator.started);
        EXPECT_EQ(RecordNumber(1), -1);  // the frame only read: no record yet
        emulator.Close();
    }
    const struct {
        int index;
        int64_t value;
    } numbers[] = {
        {1, 100},  {8, 1},    {9, 1},    {10, 1},   {11, 0},   {12, 0}, {13, 1}, {14, 0},
        {15, 0},   {16, 256}, {17, 192}, {19, 256}, {20, 192}, {21, 0}, {24, 0}, {25, '1'},
        {29, '5'}, {33, '9'}, {34, '0'}, {35, 0},   {36, 6},   {38, 0},  // the view's last folder: empty
        {39, 100},                                                       // the screen window's font size
        {40, 6},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(RecordNumber(n.index), n.value) << "value " << n.index;
    }
    EXPECT_EQ(RecordText(37), L"Arial");
    EXPECT_EQ(RecordText(41), L"Arial");
    EXPECT_EQ(RecordNumber(0), 41);
    EXPECT_EQ(RecordValueCount(), 42);  // "0" to "41"
}

TEST(settings_record, start_reads_the_record_back_value_by_value)
{
    ClearEmulatorRegistry();
    {
        InProcessEmulator first;
    }                       // a record with everything in its place
    SetRecordNumber(8, 0);  // AllowKempston
    SetRecordNumber(9, 0);  // AllowKempstonArrowKeys: forced back to 1
    SetRecordNumber(10, 0);
    SetRecordNumber(11, 1);
    SetRecordNumber(12, 1);
    SetRecordNumber(13, 0);
    SetRecordNumber(14, 1);  // Wider
    SetRecordNumber(15, 77);
    SetRecordNumber(18, 0);  // sound off
    const uint16_t cursor[4] = {'W', 'S', 'A', 'D'};
    for (int i = 0; i < 4; ++i) {
        SetRecordNumber(21 + i, cursor[i]);
    }
    for (int i = 0; i < 10; ++i) {
        SetRecordNumber(25 + i, 'A' + i);
    }
    InProcessEmulator emulator;
    ASSERT_TRUE(emulator.started);
    TApplicationwideModel* model = emulator.Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->AllowKempston, 0);
    EXPECT_EQ(model->AllowKempstonArrowKeys, 1);
    EXPECT_EQ(model->AllowKempstonTab, 0);
    EXPECT_EQ(model->iAllowKempstonEnter, 1);
    EXPECT_EQ(model->iAllowKempstonSpace, 1);
    EXPECT_EQ(model->AllowKempstonPen, 0);
    EXPECT_EQ(model->stretchFlags, 1);
    EXPECT_EQ(model->spareValue, 77);
    EXPECT_EQ(model->soundOn, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(model->CursorMap[i], cursor[i]);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(model->SpeedKey[i], 'A' + i);
    }
    EXPECT_EQ(model->fontName, L"Arial");
    // The stretch flags reached the display: a picture twice as wide.
    ASSERT_NE(emulator.Screen(), nullptr);
    RECT picture{};
    GetClientRect(krovel::apptest::FindDescendant(emulator.Screen()->GetSafeHwnd(), 1234), &picture);
    EXPECT_EQ(picture.right, 512);
}

TEST(settings_record, zero_speed_keys_and_an_empty_font_keep_their_defaults)
{
    ClearEmulatorRegistry();
    {
        InProcessEmulator first;
    }
    for (int i = 0; i < 10; ++i) {
        SetRecordNumber(25 + i, 0);
    }
    SetRecordText(36, L"Courier");
    {
        InProcessEmulator emulator;
        TApplicationwideModel* model = emulator.Model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->SpeedKey[0], '1');
        EXPECT_EQ(model->SpeedKey[9], '0');
        EXPECT_EQ(model->fontName, L"Courier");
        model->fontName.clear();
    }
    // An empty face name is the single number 0, and reads back as the default kept.
    EXPECT_EQ(RecordNumber(36), 0);
    EXPECT_EQ(RecordNumber(37), 0);  // the next value (the last folder) follows at once
    InProcessEmulator again;
    EXPECT_EQ(again.Model()->fontName, L"Arial");
}

TEST(settings_record, a_record_of_another_version_is_ignored)
{
    ClearEmulatorRegistry();
    {
        InProcessEmulator first;
    }
    SetRecordNumber(1, 99);
    SetRecordNumber(8, 0);
    InProcessEmulator emulator;
    EXPECT_EQ(emulator.Model()->AllowKempston, 1);
}

class file_settings : public testing::Test {
protected:
    void SetUp() override
    {
        ClearEmulatorRegistry();
        app.SetRegistryKey(L"Veltrix.BV");
    }
    void TearDown() override { ClearEmulatorRegistry(); }
    CSpectrumApp app;
};

TEST_F(file_settings, stored_and_loaded_per_file)
{
    TApplicationwideModel stored;
    stored.AllowKempston = 0;
    stored.AllowKempstonPen = 0;
    stored.iAllowKempstonEnter = 1;
    stored.CursorMap[2] = 'O';
    stored.SpeedKey[0] = 'Z';
    stored.SpeedKey[3] = 0;  // loads as '4'
    stored.StoreFileSettings(L"game.sna");
    EXPECT_EQ(app.GetProfileInt(L"game.sna", L"CursorMap2", -5), static_cast<UINT>('O'));
    EXPECT_EQ(app.GetProfileInt(L"game.sna", L"SpeedKey3", -5), 0u);

    TApplicationwideModel loaded;
    loaded.LoadFileSettings(L"game.sna");
    EXPECT_EQ(loaded.AllowKempston, 0);
    EXPECT_EQ(loaded.AllowKempstonPen, 0);
    EXPECT_EQ(loaded.iAllowKempstonEnter, 1);
    EXPECT_EQ(loaded.CursorMap[2], 'O');
    EXPECT_EQ(loaded.SpeedKey[0], 'Z');
    EXPECT_EQ(loaded.SpeedKey[3], '4');
    EXPECT_EQ(loaded.SpeedKey[9], '0');
}

TEST_F(file_settings, file_without_section_keeps_joystick_and_resets_speed_keys)
{
    TApplicationwideModel model;
    model.AllowKempston = 0;
    model.CursorMap[0] = 'Q';
    model.SpeedKey[5] = 'X';
    model.LoadFileSettings(L"never-stored.z80");
    EXPECT_EQ(model.AllowKempston, 0);
    EXPECT_EQ(model.CursorMap[0], 'Q');
    EXPECT_EQ(model.SpeedKey[5], '6');
}

// Enter and Space have values of their own, in the record and in the per-file sections: a mix-up
// of the two shows when they differ.
TEST(settings_record, enter_and_space_are_read_each_from_its_own_place)
{
    for (const auto& [enter, space] : {std::pair{1, 0}, std::pair{0, 1}}) {
        ClearEmulatorRegistry();
        {
            InProcessEmulator first;
        }
        SetRecordNumber(11, enter);  // iAllowKempstonEnter
        SetRecordNumber(12, space);  // iAllowKempstonSpace
        InProcessEmulator emulator;
        ASSERT_TRUE(emulator.started);
        EXPECT_EQ(emulator.Model()->iAllowKempstonEnter, enter);
        EXPECT_EQ(emulator.Model()->iAllowKempstonSpace, space);
    }
}

TEST_F(file_settings, enter_and_space_are_stored_apart)
{
    for (const auto& [enter, space] : {std::pair{1, 0}, std::pair{0, 1}}) {
        TApplicationwideModel stored;
        stored.iAllowKempstonEnter = enter;
        stored.iAllowKempstonSpace = space;
        stored.StoreFileSettings(L"fire.z80");
        EXPECT_EQ(app.GetProfileInt(L"fire.z80", L"iAllowKempstonEnter", -5), static_cast<UINT>(enter));
        EXPECT_EQ(app.GetProfileInt(L"fire.z80", L"iAllowKempstonSpace", -5), static_cast<UINT>(space));
        TApplicationwideModel loaded;
        loaded.iAllowKempstonEnter = loaded.iAllowKempstonSpace = 7;
        loaded.LoadFileSettings(L"fire.z80");
        EXPECT_EQ(loaded.iAllowKempstonEnter, enter);
        EXPECT_EQ(loaded.iAllowKempstonSpace, space);
    }
}
