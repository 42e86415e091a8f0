// Which screen the program lays itself out for. A handheld's screen (240 x 320) keeps the compact
// layout; a desktop's (a work area wider than 480 pixels) gets a resizable window, a scaled
// picture and ordinary centred dialogs. The application decides once at start-up; until then
// (and in programs that never decide) the handheld layout holds.
#pragma once

#include <windows.h>

namespace framework {

// Work areas wider than this are a desktop's.
inline constexpr int kHandheldMaxWidth = 480;

inline bool IsDesktopWorkArea(int width) { return width > kHandheldMaxWidth; }

bool DesktopLayout();
void SetDesktopLayout(bool desktop);
// Sets the layout from the width of the primary monitor's work area.
void DecideLayoutFromWorkArea();

// Where a dialog goes: on a handheld across the screen's width at the top (its height kept), on a
// desktop at its own size centred on the main window.
void PlaceDialog(HWND dialog);

}  // namespace framework
