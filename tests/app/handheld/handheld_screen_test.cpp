// The emulator on a handheld's 240 x 320 screen: the compact layout of the handheld (title, menu,
// key strip, a picture wider than the window that pans, dialogs across the screen's width), and
// PC keyboard signs typed into BASIC as on a desktop.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/app_container.h"
#include "app/display_window.h"
#include "app/key_strip.h"
#include "app/peripheral.h"
#include "app/resource.h"
#include "app/this_application_ui.h"
#include "framework/desktop_layout.h"
#include "tests/app/app_test_support.h"
#include "tests/app/dialogs_driver.h"
#include "tests/platform/support/message_pump.h"

using namespace krovel::apptest;
using krovel::dialogtest::DialogScript;
using krovel::dialogtest::UpdateOf;

TEST(handheld_screen, the_handheld_layout_holds_on_a_240_by_320_screen)
{
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    ClearEmulatorRegistry();
    InProcessEmulator emulator(L"");
    ASSERT_TRUE(emulator.started);
    EXPECT_FALSE(framework::DesktopLayout());
    CThisApplicationUi* frame = emulator.Frame();
    wchar_t title[64] = L"";
    GetWindowTextW(frame->GetSafeHwnd(), title, 64);
    EXPECT_STREQ(title, L"Spectrum");
    // The template menu of two menus, File and Spectrum.
    EXPECT_EQ(GetMenuItemCount(frame->m_hMenuDefault), 2);
    CPeripheral* screen = emulator.Screen();
    ASSERT_NE(screen->keyStrip, nullptr);
    ASSERT_NE(screen->displayWindow, nullptr);
    CRect client, picture, strip;
    screen->GetClientRect(&client);
    screen->displayWindow->GetClientRect(&picture);
    EXPECT_EQ(picture.Width(), 256);  // unscaled
    if (client.Width() < 256) {
        // Wider than the window: centred, and the pan commands reach the rest.
        EXPECT_EQ(screen->displayOffset, (client.Width() - 256) >> 1);
        EXPECT_EQ(UpdateOf(frame, ID_PAN_LEFT).enabled, 1);
        EXPECT_EQ(UpdateOf(frame, ID_PAN_RIGHT).enabled, 1);
    }
    screen->keyStrip->GetWindowRect(&strip);
    screen->ScreenToClient(&strip);
    // The frame lays the strip out for the handheld's 240-pixel width.
    EXPECT_EQ(strip.left, 0);
    EXPECT_EQ(strip.top, 192);
}

TEST(handheld_screen, dialogs_span_the_screen_width)
{
    ClearEmulatorRegistry();
    InProcessEmulator emulator(L"");
    ASSERT_TRUE(emulator.started);
    RECT placed{};
    bool seen = false;
    DialogScript script;
    script.Then(L"Poke", [&](HWND dialog) {
        GetWindowRect(dialog, &placed);
        seen = true;
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    emulator.Frame()->SendMessage(WM_COMMAND, ID_SPECTRUM_POKE, 0);
    krovel::testbench::PumpPending();
    ASSERT_TRUE(seen);
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.right, 240);
}

TEST(handheld_screen, pc_keyboard_signs_type_their_symbols_into_basic)
{
    ClearEmulatorRegistry();
    InProcessEmulator emulator(L"");
    ASSERT_TRUE(emulator.started);
    emulator.RunFrames(200);  // to the BASIC prompt
    for (const char* k = "PRINT 2"; *k; ++k)
        TypeKey(emulator, UINT(*k));
    TypeKey(emulator, 0xBB, L'+');  // the PC keyboard's + key
    TypeKey(emulator, '3');
    TypeKey(emulator, VK_RETURN);
    emulator.RunFrames(20);
    EXPECT_TRUE(CellShows(emulator, 0, 0, '5'));
    EXPECT_TRUE(CellShows(emulator, 0, 1, ' '));
}
