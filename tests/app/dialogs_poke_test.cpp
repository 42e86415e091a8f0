// The Poke dialog on the running emulator: no buttons, the address shown and focused, the checks
// in their order (address, then value) keeping the dialog open with the focus on the address, the
// byte written on Enter, and the typed values kept in the document even after a cancel.
#include <gtest/gtest.h>

#include "app/app_container.h"
#include "app/applicationwide_model.h"
#include "app/poke_dialog.h"
#include "app/this_application_ui.h"
#include "core/machine/spectrum_machine.h"
#include "tests/app/app_test_support.h"
#include "tests/app/dialogs_driver.h"
#include "tests/platform/support/message_pump.h"

using namespace krovel::apptest;
using namespace krovel::dialogtest;

namespace {

constexpr int kAddress = 1030;
constexpr int kValue = 1031;

std::wstring TextOf(HWND dialog, int id)
{
    wchar_t text[64] = {};
    GetDlgItemTextW(dialog, id, text, 64);
    return text;
}

// Confirms as Enter does; true when the dialog stayed open with the focus on the address.
bool ConfirmStaysOpen(HWND dialog)
{
    SetFocus(GetDlgItem(dialog, kValue));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    return IsWindow(dialog) && IsWindowVisible(dialog) && GetFocus() == GetDlgItem(dialog, kAddress);
}

}  // namespace

TEST(poke_dialog, checks_address_then_value_and_pokes_on_enter)
{
    ClearEmulatorRegistry();
    InProcessEmulator emulator;
    ASSERT_TRUE(emulator.started);
    TApplicationwideModel& model = *emulator.Model();
    krovel::CSpectrumMachine* machine = emulator.View()->machine;
    EXPECT_EQ(model.pokeAddress, 65535);

    struct Seen {
        bool noButtons = false;
        std::wstring address, value;
        bool addressFocused = false;
        bool tooHighAddress = false, tooHighValue = false, negativeAddress = false;
    } seen;
    DialogScript script;
    script.Then(L"Poke", [&](HWND dialog) {
        seen.noButtons = !GetDlgItem(dialog, IDOK) && !GetDlgItem(dialog, IDCANCEL);
        seen.address = TextOf(dialog, kAddress);
        seen.value = TextOf(dialog, kValue);
        seen.addressFocused = GetFocus() == GetDlgItem(dialog, kAddress);
        Type(dialog, kAddress, L"70000");
        Type(dialog, kValue, L"1");
        seen.tooHighAddress = ConfirmStaysOpen(dialog);
        Type(dialog, kAddress, L"-1");
        seen.negativeAddress = ConfirmStaysOpen(dialog);
        Type(dialog, kAddress, L"100");
        Type(dialog, kValue, L"300");
        seen.tooHighValue = ConfirmStaysOpen(dialog);
        Type(dialog, kAddress, L"16384");
        Type(dialog, kValue, L"255");
        // Enter in the edit confirms through the dialog's keyboard handling.
        HWND edit = GetDlgItem(dialog, kValue);
        SetFocus(edit);
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
    });
    const int result = krovel::app::RunPoke(model, machine, emulator.Frame());

    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(seen.noButtons);
    EXPECT_EQ(seen.address, L"65535");
    EXPECT_EQ(seen.value, L"");
    EXPECT_TRUE(seen.addressFocused);
    EXPECT_TRUE(seen.tooHighAddress);
    EXPECT_TRUE(seen.negativeAddress);
    EXPECT_TRUE(seen.tooHighValue);
    EXPECT_EQ(model.pokeAddress, 16384);
    EXPECT_EQ(model.pokeValue, 255);
    EXPECT_EQ(machine->ReadByte(16384), 255);
}

TEST(poke_dialog, keeps_the_typed_address_after_a_failed_check_and_cancel)
{
    ClearEmulatorRegistry();
    InProcessEmulator emulator;
    ASSERT_TRUE(emulator.started);
    TApplicationwideModel& model = *emulator.Model();
    krovel::CSpectrumMachine* machine = emulator.View()->machine;
    const uint8_t before = machine->ReadByte(0x8000);

    DialogScript first;
    first.Then(L"Poke", [](HWND dialog) {
        Type(dialog, kAddress, L"70000");
        Type(dialog, kValue, L"7");
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        SendMessageW(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(krovel::app::RunPoke(model, machine, emulator.Frame()), IDCANCEL);
    EXPECT_EQ(model.pokeAddress, 70000);
    EXPECT_EQ(model.pokeValue, 7);
    EXPECT_EQ(machine->ReadByte(0x8000), before);

    std::wstring shown;
    DialogScript second;
    second.Then(L"Poke", [&](HWND dialog) {
        shown = TextOf(dialog, kAddress);
        SendMessageW(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(krovel::app::RunPoke(model, machine, emulator.Frame()), IDCANCEL);
    EXPECT_EQ(shown, L"70000");
}

// The last address and value pass, one more does not: 65535 and 255 are poked, 65536 and 256
// keep the dialog open.
TEST(poke_dialog, accepts_up_to_65535_and_255_only)
{
    ClearEmulatorRegistry();
    InProcessEmulator emulator;
    ASSERT_TRUE(emulator.started);
    TApplicationwideModel& model = *emulator.Model();
    krovel::CSpectrumMachine* machine = emulator.View()->machine;
    machine->WriteByte(65535, 0);
    bool addressRefused = false, valueRefused = false;
    DialogScript script;
    script.Then(L"Poke", [&](HWND dialog) {
        Type(dialog, kAddress, L"65536");
        Type(dialog, kValue, L"255");
        addressRefused = ConfirmStaysOpen(dialog);
        Type(dialog, kAddress, L"65535");
        Type(dialog, kValue, L"256");
        valueRefused = ConfirmStaysOpen(dialog);
        Type(dialog, kValue, L"255");
        SetFocus(GetDlgItem(dialog, kValue));
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);  // accepted: the dialog ends with IDOK
    });
    EXPECT_EQ(krovel::app::RunPoke(model, machine, emulator.Frame()), IDOK);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(addressRefused);
    EXPECT_TRUE(valueRefused);
    EXPECT_EQ(model.pokeAddress, 65535);
    EXPECT_EQ(model.pokeValue, 255);
    EXPECT_EQ(machine->ReadByte(65535), 255);
}
