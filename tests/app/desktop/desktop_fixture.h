// Helpers of the desktop layout's tests: the emulator in-process with a client area of a known
// size, screen files, and the expected place of the scaled picture worked out by hand.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tests/app/app_test_support.h"

namespace krovel::desktoptest {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xC0C0C0;  // Spectrum white
constexpr uint32_t kRed = 0x800000;    // Spectrum red, the border's colour in these tests

// A SCR file: the first `blackColumns` character columns of every row ink-filled black on white
// paper (pixel bytes 0xFF, attribute 0x38), the rest white (pixel bytes 0, attribute 0x38).
bool WriteScreenFile(const std::wstring& path, int blackColumns);

// A 48K snapshot whose program loops for ever with the screen's pixel bytes 0xF0 on white paper:
// every 8 Spectrum pixels, 4 black then 4 white.
std::wstring StripedSnapshot(const std::wstring& name);

// A 48K snapshot with StripedSnapshot's screen whose interrupt routine (IM 2) makes the border
// red at the start of every frame and blue about 35,900 T-states later, near screen line 96:
// the exact machine's bordered picture has a red border down to picture line 144 or so and a
// blue one below; the fast machine's border area shows blue, the last colour.
std::wstring BorderSplitSnapshot(const std::wstring& name);

// Resizes the main frame so that its screen window's client area is width x height; true when
// it came out at that size.
bool SizeScreenWindow(apptest::InProcessEmulator& emulator, int width, int height);

// The display window's client area as pixels after a few frames.
HWND DisplayOf(apptest::InProcessEmulator& emulator);

// The top-level window of process pid carrying the emulator frame's mark, waiting up to timeoutMs.
HWND WaitForMarkedFrame(DWORD pid, DWORD timeoutMs);
std::wstring WindowText(HWND window);

// A pixel of a window's client area and the colour (0xRRGGBB) it should have.
struct Probe {
    int x, y;
    uint32_t colour;
};
// Captures the client area of `window` and checks every probe against it.
void ExpectPixels(HWND window, std::initializer_list<Probe> probes);

}  // namespace krovel::desktoptest
