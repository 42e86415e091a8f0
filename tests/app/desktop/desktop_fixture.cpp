// The desktop tests' helpers.
#include "tests/app/desktop/desktop_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "app/display_window.h"
#include "app/peripheral.h"
#include "app/single_instance.h"
#include "app/this_application_ui.h"
#include "tests/platform/support/message_pump.h"
#include "tests/platform/support/screenshot.h"
#include "tests/platform/support/window_search.h"

namespace krovel::desktoptest {

bool WriteScreenFile(const std::wstring& path, int blackColumns)
{
    std::vector<uint8_t> screen(6912, 0);
    for (int offset = 0; offset < 6144; ++offset) {
        screen[offset] = (offset % 32) < blackColumns ? 0xFF : 0x00;
    }
    for (int a = 6144; a < 6912; ++a) {
        screen[a] = 0x38;
    }
    return apptest::WriteBytes(path, screen);
}

std::wstring StripedSnapshot(const std::wstring& name)
{
    const std::wstring path = apptest::TestPath(name);
    apptest::WriteProgramSnapshot(path, {0x18, 0xFE}, 0xF0, 0x38);  // JR to itself
    return path;
}

bool SizeScreenWindow(apptest::InProcessEmulator& emulator, int width, int height)
{
    CThisApplicationUi* frame = emulator.Frame();
    CPeripheral* screen = emulator.Screen();
    if (!frame || !screen) {
        return false;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT outer{}, inner{};
        GetWindowRect(frame->GetSafeHwnd(), &outer);
        GetClientRect(screen->GetSafeHwnd(), &inner);
        const int dw = (outer.right - outer.left) - inner.right;
        const int dh = (outer.bottom - outer.top) - inner.bottom;
        SetWindowPos(frame->GetSafeHwnd(), nullptr, 0, 0, width + dw, height + dh, SWP_NOZORDER | SWP_NOMOVE);
        testbench::PumpPending();
        GetClientRect(screen->GetSafeHwnd(), &inner);
        if (inner.right == width && inner.bottom == height) {
            return true;
        }
    }
    return false;
}

HWND DisplayOf(apptest::InProcessEmulator& emulator)
{
    CPeripheral* screen = emulator.Screen();
    return screen && screen->displayWindow ? screen->displayWindow->GetSafeHwnd() : nullptr;
}

HWND WaitForMarkedFrame(DWORD pid, DWORD timeoutMs)
{
    return testbench::WaitForWindowOf(
        pid, [](HWND window) { return GetPropW(window, krovel::app::kFrameMarkProperty) != nullptr; }, timeoutMs);
}

std::wstring BorderSplitSnapshot(const std::wstring& name)
{
    std::vector<uint8_t> code(0x300, 0x00);
    const uint8_t start[] = {
        0xF3,        // DI
        0x3E, 0x81,  // LD A,0x81        vector table at 0x8100
        0xED, 0x47,  // LD I,A
        0xED, 0x5E,  // IM 2
        0xFB,        // EI
        0x76,        // loop: HALT
        0x18, 0xFD,  // JR loop
    };
    std::copy(std::begin(start), std::end(start), code.begin());
    // Every vector of the table points at 0x8282.
    std::fill(code.begin() + 0x100, code.begin() + 0x201, uint8_t(0x82));
    const uint8_t handler[] = {
        0x3E, 0x02,        // LD A,2           red
        0xD3, 0xFE,        // OUT (0xFE),A
        0x01, 0x62, 0x05,  // LD BC,1378       26 T-states a round
        0x0B,              // wait: DEC BC
        0x78,              // LD A,B
        0xB1,              // OR C
        0x20, 0xFB,        // JR NZ,wait
        0x3E, 0x01,        // LD A,1           blue
        0xD3, 0xFE,        // OUT (0xFE),A
        0xFB,              // EI
        0xC9,              // RET
    };
    std::copy(std::begin(handler), std::end(handler), code.begin() + 0x282);
    const std::wstring path = apptest::TestPath(name);
    apptest::WriteProgramSnapshot(path, code, 0xF0, 0x38);
    return path;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

void ExpectPixels(HWND window, std::initializer_list<Probe> probes)
{
    const auto shot = testbench::CaptureClientArea(window);
    ASSERT_FALSE(shot.Empty());
    for (const Probe& p : probes) {
        ASSERT_LT(p.x, shot.width);
        ASSERT_LT(p.y, shot.height);
        EXPECT_EQ(shot.At(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }
}

}  // namespace krovel::desktoptest
