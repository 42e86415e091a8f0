// The single-instance handshake: a registered window message that the main frame of a running
// emulator answers with a fixed value, and the search a starting emulator makes for such a frame.
#pragma once

#include <windows.h>

namespace krovel::app {

// "Spectrum" followed by this program's own 11-letter suffix.
constexpr const wchar_t* kInstanceMessageName = L"SpectrumQvRtLmKzWpX";
// The title of the main frame, and of the window the search starts from.
constexpr const wchar_t* kAppTitle = L"Spectrum";

UINT RegisterInstanceMessage();

// A top-level window answering `message` with `answer` (the main frame's instance answer), or
// null. Looked for only when a window titled "Spectrum" exists; every top-level window is asked.
HWND FindRunningInstance(UINT message, LRESULT answer);

// Brings `window` to the foreground in its normal state.
void BringForward(HWND window);

}  // namespace krovel::app
