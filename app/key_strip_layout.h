// Geometry of the on-screen key strip: four large keys (SPC, <-, ->, ENT) above ten small speed
// keys, all shifted up or down by the frame's PanelShift. Shared by drawing and stylus handling.
#pragma once

#include <windows.h>

#include <cstdint>

namespace krovel::app {

constexpr int kKeyStripWidth = 240;
constexpr int kKeyStripBaseHeight = 72;  // the strip is 72 - PanelShift pixels high

struct StripKey {
    RECT rect;
    int code;  // virtual-key code sent
};

// The four large keys in drawing order: space, left, right, enter.
constexpr int kLargeKeyCount = 4;
StripKey LargeKey(int index, int panelShift);
const wchar_t* LargeKeyLabel(int index);

// Small key k (0..9) with its code taken from speedKeys.
StripKey SmallKey(int k, int panelShift, const uint16_t* speedKeys);

// The key a stylus press at (x, y) holds.
StripKey KeyAt(int x, int y, int panelShift, const uint16_t* speedKeys);

}  // namespace krovel::app
