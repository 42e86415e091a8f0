// The machine's display operations: rendering at frame ends and while paused, the flash phase,
// and rebuilding the display after a change of the stretch settings.
#include "core/machine/memory_display_surface.h"
#include "core/machine/spectrum_machine.h"

namespace krovel {

void CSpectrumMachine::RenderScreen(bool direct) {
    if (paused) {
        owner.SetBitmapSize(display.BitmapWidth(), display.BitmapHeight());
    }
    IDisplaySurface* surface = owner.Display();
    if (display.Render(screenBank, lineTable, surface) == 0) {
        return;  // nothing changed: the window keeps its picture
    }
    if (direct) {
        surface->Show(0, surface->Height() - 1);
    } else {
        surface->Invalidate();
    }
}

void CSpectrumMachine::FlashTick() {
    if (paused) {
        return;
    }
    display.FlashTick(screenBank);
}

void CSpectrumMachine::BuildDisplay() {
    const int stretch = owner.StretchFlags();
    owner.CreateDisplayWindows(stretch);
    MarkAllRowsDirty();
    owner.InvalidateWindow();
    display.BuildLookup(stretch);
    MarkAllRowsDirty();
}

std::vector<uint8_t> CSpectrumMachine::ScreenRgb() { return ScreenPictureRgb(owner.Display()); }

}  // namespace krovel
