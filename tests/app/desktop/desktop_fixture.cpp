// The desktop tests' helpers.
#include "tests/app/desktop/desktop_fixture.h"

#include <cstdio>
#include <vector>

#include "app/display_window.h"
#include "app/peripheral.h"
#include "app/single_instance.h"
#include "app/this_application_ui.h"
#include "tests/platform/support/message_pump.h"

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

namespace {
struct MarkSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindMark(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<MarkSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->pid && IsWindowVisible(window) && GetPropW(window, krovel::app::kFrameMarkProperty)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

HWND WaitForMarkedFrame(DWORD pid, DWORD timeoutMs)
{
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    do {
        MarkSearch search{pid, nullptr};
        EnumWindows(FindMark, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            return search.found;
        }
        Sleep(50);
    } while (GetTickCount64() < end);
    return nullptr;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[512] = L"";
    GetWindowTextW(window, text, 512);
    return text;
}

}  // namespace krovel::desktoptest
