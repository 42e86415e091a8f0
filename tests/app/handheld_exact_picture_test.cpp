// The exact machine's picture on a 480 x 640 handheld screen: the screen window stays 256 pixels
// wide, too narrow for the 352 x 296 bordered picture, so the handheld keeps its 256 x 192 screen
// with the key strip right below it in both timing modes.
#include <gtest/gtest.h>

#include "app/app_container.h"
#include "app/display_window.h"
#include "app/exact_timing_setting.h"
#include "app/key_strip.h"
#include "app/peripheral.h"
#include "core/machine/bordered_surface.h"
#include "core/machine/spectrum_machine.h"
#include "framework/desktop_layout.h"
#include "tests/app/app_test_support.h"
#include "tests/platform/support/screenshot.h"

using namespace krovel::apptest;
using krovel::testbench::CaptureClientArea;

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xC0C0C0;

// Where a child window of the screen window sits, in the screen window's client coordinates.
RECT PlaceOf(CWnd& child, CPeripheral& screen)
{
    RECT r{};
    child.GetWindowRect(&r);
    screen.ScreenToClient(&r);
    return r;
}

void ExpectTodaysPicture(CPeripheral& screen)
{
    ASSERT_NE(screen.displayWindow, nullptr);
    ASSERT_NE(screen.keyStrip, nullptr);
    EXPECT_FALSE(screen.displayWindow->SourceHasBorder());
    EXPECT_FALSE(screen.displayWindow->CarriesBorder());
    const RECT shown = PlaceOf(*screen.displayWindow, screen);
    EXPECT_EQ(shown.right - shown.left, 256);
    EXPECT_EQ(shown.bottom - shown.top, 192);
    EXPECT_EQ(PlaceOf(*screen.keyStrip, screen).top, 192);
    // The screen from its first pixel: 4 black Spectrum pixels, then 4 white.
    const auto shot = CaptureClientArea(screen.displayWindow->GetSafeHwnd());
    ASSERT_FALSE(shot.Empty());
    EXPECT_EQ(shot.At(0, 0), kBlack);
    EXPECT_EQ(shot.At(4, 0), kWhite);
    EXPECT_EQ(shot.At(255, 191), kWhite);
}

}  // namespace

TEST(handheld_exact_picture, keeps_the_screen_where_the_bordered_picture_does_not_fit)
{
    ClearEmulatorRegistry();
    {
        InProcessEmulator first(L"");
        ASSERT_TRUE(first.started);
        krovel::app::WriteExactTimingSetting(true);
        first.Close();
    }
    // A red border, then a loop.
    const std::wstring path = TestPath(L"red-border.sna");
    ASSERT_TRUE(WriteProgramSnapshot(path, {0x3E, 0x02, 0xD3, 0xFE, 0x18, 0xFE}, 0xF0, 0x38));
    InProcessEmulator emulator(L"\"" + path + L"\"");
    ASSERT_TRUE(emulator.started);
    ASSERT_FALSE(framework::DesktopLayout());
    CPeripheral* screen = emulator.Screen();
    krovel::CSpectrumMachine* machine = emulator.View()->machine.get();
    ASSERT_EQ(machine->exactTiming, 1);
    RECT client{};
    GetClientRect(screen->GetSafeHwnd(), &client);
    ASSERT_LT(client.right, krovel::BorderedWidth(0));
    emulator.RunFrames(8);
    ExpectTodaysPicture(*screen);

    machine->exactTiming = 0;
    emulator.RunFrames(8);
    ExpectTodaysPicture(*screen);
}
