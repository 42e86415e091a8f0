// A display surface that holds the whole bordered picture (PictureCrop::kWidth x kHeight, each
// pixel doubled across with "Wider" and down with "Higher"): the screen renderer draws into the
// screen area inside it through ScreenAreaOf, and the beam-timed border is packed around that.
#pragma once

#include <cstdint>

#include "core/machine/border_picture.h"
#include "core/machine/machine_owner.h"

namespace krovel {

// The bordered surface's size for the stretch flags.
int BorderedWidth(int stretchFlags);
int BorderedHeight(int stretchFlags);

// The screen area of a bordered surface, as a surface of its own (the renderer's target); no
// bits when there is no bordered surface of the size the stretch flags give.
class ScreenAreaOf final : public IDisplaySurface {
public:
    ScreenAreaOf(IDisplaySurface* bordered, int stretchFlags);

    uint8_t* Bits() override { return bits; }
    int Width() const override { return width; }
    int Height() const override { return height; }
    int Stride() const override { return stride; }
    void Show(int firstRow, int lastRow) override {
        if (outer) outer->Show(firstRow + top, lastRow + top);
    }
    void Invalidate() override {
        if (outer) outer->Invalidate();
    }

private:
    IDisplaySurface* outer;
    uint8_t* bits = nullptr;
    int width, height, top, stride = 0;
};

// Packs the border of picture (everything outside the screen area) into the bordered surface.
// Nothing is drawn into a surface of another size.
void CopyBorder(const BorderPicture& picture, IDisplaySurface& bordered, int stretchFlags);

}  // namespace krovel
