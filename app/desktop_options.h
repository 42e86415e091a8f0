// The desktop layout's own settings, kept beside "RealSpeed" in the profile section "Options"
// (the settings record keeps its numbering): the main window's placement and whether the key
// strip is shown. Absent or out-of-range values give the defaults.
#pragma once

#include <windows.h>

namespace krovel::app {

struct WindowPlacementSetting {
    bool valid = false;  // a stored placement was found
    RECT normal{};       // the restored (not maximized) window rectangle, in screen coordinates
    bool maximized = false;
};

WindowPlacementSetting ReadWindowPlacement();
void WriteWindowPlacement(const WindowPlacementSetting& placement);

// The key strip on a desktop: off unless the user asked for it.
bool ReadKeyStripShown();
void WriteKeyStripShown(bool shown);

}  // namespace krovel::app
