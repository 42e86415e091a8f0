// A display surface in plain memory: the bitmap of tests and of the headless runner. It counts
// how often the picture was shown or invalidated, and converts itself to a 256 x 192 RGB picture.
#pragma once

#include <cstdint>
#include <vector>

#include "core/machine/machine_owner.h"

namespace krovel {

class MemoryDisplaySurface final : public IDisplaySurface {
public:
    // Filled with white; carriesBorder: the bitmap is a bordered picture (bordered_surface.h).
    MemoryDisplaySurface(int width, int height, bool carriesBorder = false);

    uint8_t* Bits() override { return bits.data(); }
    int Width() const override { return width; }
    int Height() const override { return height; }
    int Stride() const override { return width / 2; }
    void Show(int firstRow, int lastRow) override;
    void Invalidate() override { ++invalidates; }
    bool CarriesBorder() const override { return bordered; }

    // Palette index of pixel (x, y) of the bitmap.
    uint8_t Pixel(int x, int y) const;

    int shows = 0;
    int invalidates = 0;
    int lastShownFirst = -1, lastShownLast = -1;

private:
    int width, height;
    bool bordered;
    std::vector<uint8_t> bits;
};

// The Spectrum screen shown on surface as 256 x 192 RGB triplets, top row first; a stretched
// bitmap (512 wide and/or 384 high) is sampled at every second pixel. Empty without a surface.
std::vector<uint8_t> ScreenPictureRgb(IDisplaySurface* surface);

}  // namespace krovel
