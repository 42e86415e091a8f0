// The single-instance handshake: a registered window message that the main frame of a running
// emulator answers with a fixed value, and the search a starting emulator makes for such a frame.
#pragma once

#include <windows.h>

#include <string>

namespace krovel::app {

// "Spectrum" followed by this program's own 11-letter suffix.
constexpr const wchar_t* kInstanceMessageName = L"SpectrumQvRtLmKzWpX";
// The title of the main frame, and of the window the search starts from.
constexpr const wchar_t* kAppTitle = L"Spectrum";

// The window property that marks our main frame: on a desktop its title names the open file, so
// the search cannot rely on the title alone.
constexpr const wchar_t* kFrameMarkProperty = L"KrovelSpectrumFrame";

UINT RegisterInstanceMessage();

// A top-level window answering `message` with `answer` (the main frame's instance answer), or
// null. Looked for only when a window titled "Spectrum" or a window with our mark exists; every
// top-level window is asked.
HWND FindRunningInstance(UINT message, LRESULT answer);

// Hands `path` to the running emulator's frame, which opens it; false when it did not take it.
bool HandOverFile(HWND running, const std::wstring& path, ULONG_PTR tag);

// Brings `window` to the foreground in its normal state.
void BringForward(HWND window);

}  // namespace krovel::app
